// StatisticsManager: the game's moments as analytics events. Every event is one text key with
// its numbers written into it ("event_dif3_rank2"), sent to every back-end (mask All) and
// written to the debug log's statistics channel.
#pragma once

#include <cstdint>
#include <string>

namespace InformationCollection {
class ICMgr;
}

class StatisticsManager {
 public:
  // The debug log channel every sent key is written to (bit 31).
  static constexpr uint32_t kLogChannel = 0x80000000u;

  // `iCMgr` must outlive this object; null sends nothing (the keys are still logged).
  explicit StatisticsManager(InformationCollection::ICMgr* iCMgr) : iCMgr(iCMgr) {}

  // num: matches started, counting this one.
  void OnStatisStart(int32_t num);
  void OnStatisFailed(int32_t num);
  void OnStatisWin(int32_t num);
  void OnStatisOne(int32_t num);
  // level: the difficulty level; num: the player's child planes at the end.
  void OnStatisEvent_difLevel_num(int32_t level, int32_t num);
  void OnStatisEvent_difLevel_kill(int32_t level, int32_t kill);
  // rank: the final place, 1 for first.
  void OnStatisEvent_difLevel_rank(int32_t level, int32_t rank);
  void OnStatisEvent_LevelUP();
  void OnStatisEvent_Click_Plane();
  void OnStatisEvent_Click_Map();
  void OnStatisEvent_use_Map(int32_t index);
  void OnStatisEvent_use_Plane(int32_t index);
  // The stored (clamped) shop upgrade levels.
  void OnStatisClick_range_level(int32_t level);
  void OnStatisClick_fire_level(int32_t level);

 private:
  void Send(const std::string& key);

  InformationCollection::ICMgr* iCMgr;
};

// StatisticsManager: key building and sending.
#include "analytics/statistics_manager.h"

#include "analytics/ic_mgr.h"
#include "framework/common/xdebug.h"

namespace {

// Turns game moments into flat text keys and passes each one to Send, which logs it and then hands
// it to the analytics manager. The numbers are part of the key, so every distinct value makes a
// separate event name rather than a parameter of one event. Nothing is remembered between calls,
// so a moment reported twice is sent twice.
std::string Num(int32_t n) { return std::to_string(n); }

// "event_dif{0}_<what>{1}".
std::string DifKey(int32_t level, const char* what, int32_t n) {
  // Level 2 with "kill" and 15 gives "event_dif2_kill15". A negative number keeps its minus sign
  // in the key.
  return "event_dif" + Num(level) + "_" + what + Num(n);
}

}  // namespace

void StatisticsManager::OnStatisStart(int32_t num) { Send("event_start_num" + Num(num)); }
void StatisticsManager::OnStatisFailed(int32_t num) { Send("event_failed_num" + Num(num)); }
void StatisticsManager::OnStatisWin(int32_t num) { Send("event_win_num" + Num(num)); }
void StatisticsManager::OnStatisOne(int32_t num) { Send("event_one_num" + Num(num)); }

void StatisticsManager::OnStatisEvent_difLevel_num(int32_t level, int32_t num) { Send(DifKey(level, "num", num)); }
void StatisticsManager::OnStatisEvent_difLevel_kill(int32_t level, int32_t kill) { Send(DifKey(level, "kill", kill)); }
void StatisticsManager::OnStatisEvent_difLevel_rank(int32_t level, int32_t rank) { Send(DifKey(level, "rank", rank)); }

void StatisticsManager::OnStatisEvent_LevelUP() { Send("event_levelup"); }
void StatisticsManager::OnStatisEvent_Click_Plane() { Send("event_click_plane"); }
void StatisticsManager::OnStatisEvent_Click_Map() { Send("event_click_map"); }
void StatisticsManager::OnStatisEvent_use_Map(int32_t index) { Send("event_use_map" + Num(index)); }
void StatisticsManager::OnStatisEvent_use_Plane(int32_t index) { Send("event_use_plane" + Num(index)); }
// This key and the fire level's have no "event_" prefix, so a filter on that prefix misses them.
void StatisticsManager::OnStatisClick_range_level(int32_t level) { Send("click_range_level" + Num(level)); }
void StatisticsManager::OnStatisClick_fire_level(int32_t level) { Send("click_fire_level" + Num(level)); }

void StatisticsManager::Send(const std::string& key) {
  XDebug::Log(key, kLogChannel);
  if (iCMgr != nullptr) iCMgr->SendEvent(key, InformationCollection::IcSdkEnum::All);
}

// ADPlayHelper: plays a main rule and then, after its success, a series of follow-up rules,
// turning all their callbacks into one load outcome (of the main rule) and one play outcome
// (of the whole chain, which is the main rule's outcome). OnCheck decides per follow-up
// whether it is played. The centre must outlive the helper.
//
//   ADPlayHelper helper(&centre, {mainRule, extraRule});
//   helper.OnPlay = [](const std::string& error) { if (error.empty()) GrantReward(); };
//   helper.Load();  ...  helper.Play();
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace OrvBasic::AD {

class ADCenter;

class ADPlayHelper {
 public:
  ADPlayHelper(ADCenter* adcenter, std::vector<int32_t> ruleids);
  ~ADPlayHelper() { Release(); }
  ADPlayHelper(const ADPlayHelper&) = delete;
  ADPlayHelper& operator=(const ADPlayHelper&) = delete;

  ADCenter* m_adcenter = nullptr;
  std::vector<int32_t> m_ruleids;
  bool useing = false;
  std::function<void(const std::string& error)> OnLoad;
  std::function<void(const std::string& error)> OnPlay;
  // Whether the follow-up at this index of m_ruleids plays; absent: every one plays.
  std::function<bool(int32_t index)> OnCheck;

  // Subscribes to the centre and loads every rule; does nothing while subscribed.
  void Load();
  // Plays the main rule; outcomes reach OnPlay only after a Load() not yet released.
  void Play();
  void Release();
  bool CheckToPlay(int32_t index) const { return OnCheck ? OnCheck(index) : true; }

 private:
  void OnLoadOver(int32_t ruleId, const std::string& error);
  void OnResult(int32_t ruleId, const std::string& error);
  void Finish(const std::string& error);

  int32_t loadSub_ = 0;
  int32_t playSub_ = 0;
};

}  // namespace OrvBasic::AD

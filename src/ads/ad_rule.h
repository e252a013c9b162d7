// ADRule: one rule of the ad centre. It loads all its candidate ads at once, chooses the first
// that becomes ready (or, among those ready beforehand, the earliest listed), plays it under a
// cooldown counted from each play start, and reports one load outcome and the play outcomes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OrvBasic::AD {

class ADCenter;
class ADOuterwear;

class ADRule {
 public:
  using Outcome = std::function<void(int32_t ruleId, const std::string& error)>;

  Outcome OnPlayResult;
  Outcome OnLoadResult;
  ADCenter* adcenter = nullptr;
  int32_t Id = 0;
  std::vector<std::shared_ptr<ADOuterwear>> Ads;
  float PlayDur = 0;
  // Real time before which a play is refused.
  float nextPlayTime = 0;
  bool isPlaying = false;
  // No load pending.
  bool loaded = true;
  int32_t loadcount = 0;
  std::shared_ptr<ADOuterwear> cur;

  ~ADRule() { Clear(); }

  // Expires with the rule, so a call that may destroy it can tell afterwards.
  std::weak_ptr<void> Alive() const { return alive_; }

  // Points every candidate's unit callbacks at this rule.
  void Init();
  void Load();
  void Play();
  void Close();
  // Detaches from the candidates' units and forgets them.
  void Clear();
  // The first candidate whose unit is loaded, or null.
  std::shared_ptr<ADOuterwear> GetCanUse() const;
  void OnLoadOverCall(const std::shared_ptr<ADOuterwear>& ado, const std::string& error);
  void OnResult(const std::shared_ptr<ADOuterwear>& ado, const std::string& error);

 private:
  std::shared_ptr<void> alive_ = std::make_shared<int>(0);
};

}  // namespace OrvBasic::AD

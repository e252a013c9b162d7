// ScriptedNetwork: an ad network adapter with no SDK behind it, registered under one real
// network's class names, where a real adapter would go. Tests script how its units answer
// loads and plays, or answer by hand (from a second thread too); the ad demo uses its default
// answers: every load succeeds on the unit's next update, every video plays to completion.
//
//   ScriptedNetwork::Install(ADMgrType::ADMOB);
//   auto& net = ScriptedNetwork::Get();
//   net.loadAnswer = std::nullopt;            // loads wait for FinishLoad
//   net.FinishLoad("unit-id", "no fill");
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_types.h"

namespace OrvBasic::AD {

class ADBase;

class ScriptedNetwork {
 public:
  // What a unit does, on its next update, after it is asked to show.
  enum class ShowAnswer {
    Hold,      // nothing until the test answers
    Complete,  // shown, and a video or interstitial then closes with the reward earned
    Skip,      // shown, and a video or interstitial then closes before the reward
    Fail,      // fails to show with showFailText
  };

  // Registers the manager and the five unit classes under `network`'s names. Idempotent.
  static void Install(ADMgrType network);
  // Removes them again, so the network reads as one without an adapter.
  static void Uninstall(ADMgrType network);
  static ScriptedNetwork& Get();

  // Back to the default answers; forgets the counts and the units.
  void Reset();

  // The answer to a load, given on the unit's next update: "" loads, any text fails with it,
  // none leaves the load pending until FinishLoad (or its time-out).
  std::optional<std::string> loadAnswer = std::string();
  ShowAnswer showAnswer = ShowAnswer::Complete;
  std::string showFailText;
  // Per ad unit id, in place of the defaults above.
  std::map<std::string, std::optional<std::string>> loadAnswerFor;
  std::map<std::string, ShowAnswer> showAnswerFor;

  // Answers by hand for the live unit of `adUnitId`; false when there is none.
  bool FinishLoad(const std::string& adUnitId, const std::string& error);
  bool Show(const std::string& adUnitId);
  bool ShowFail(const std::string& adUnitId, const std::string& error);
  // For rewarded video, `complete` says whether the reward was earned.
  bool Close(const std::string& adUnitId, bool complete);

  // Runs `work` on a second thread and waits for it, as an SDK callback thread would report.
  static void OnSecondThread(const std::function<void()>& work);

  int32_t loadRequests(const std::string& adUnitId) const;
  int32_t playRequests(const std::string& adUnitId) const;
  // The live unit of an ad unit id, or null.
  std::shared_ptr<ADBase> unit(const std::string& adUnitId) const;

  // Called by the scripted units.
  void NoteUnit(const std::shared_ptr<ADBase>& unit);
  void NoteLoad(const std::string& adUnitId) { ++loads_[adUnitId]; }
  void NotePlay(const std::string& adUnitId) { ++plays_[adUnitId]; }
  std::optional<std::string> LoadAnswerFor(const std::string& adUnitId) const;
  ShowAnswer ShowAnswerFor(const std::string& adUnitId) const;

 private:
  std::map<std::string, std::weak_ptr<ADBase>> units_;
  std::map<std::string, int32_t> loads_, plays_;
};

}  // namespace OrvBasic::AD

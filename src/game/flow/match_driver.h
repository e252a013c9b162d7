// MatchDriver: plays whole matches through the screens as a person would, for headless runs.
// Between frames it presses the buttons the flow waits for, found by name in the UI tree and
// pressed at their centres with the scripted pointer: the offline reward's "GetButton", the
// hall's start button, the settle screen's "ResetBtn". The guide and the match run by
// themselves (the autopilot steers). It watches the status broadcasts to fill one report per
// match, completed once the hall has paid the match.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/scripted_pointer.h"
#include "framework/event/action.h"
#include "game/flow/match_report.h"
#include "game/data/sb_game_status.h"

namespace engine {
class Engine;
}

class MatchDriver {
 public:
  // The hall's start button, its press-animated button object.
  static constexpr const char* kStartButton = "StartBtn";
  static constexpr const char* kResetButton = "ResetBtn";
  static constexpr const char* kOfflineButton = "GetButton";
  // A person looks at the first hall for a moment before pressing start.
  static constexpr double kFirstHallSeconds = 1.0;
  // The hall pays the gold 1.2 s after the coins start to fly and blocks touches meanwhile.
  static constexpr double kPaymentSeconds = 2.0;
  static constexpr double kSettleSeconds = 1.0;
  // A press that did not move the flow on is tried again after this long.
  static constexpr double kRetrySeconds = 0.5;
  // Game time one match takes from the start button to the next hall's payment, roughly:
  // the run's progress is measured in it.
  static constexpr double kMatchSecondsEstimate = 97.0;

  MatchDriver(engine::Engine& engine, int32_t matches, uint64_t seed);
  ~MatchDriver();
  MatchDriver(const MatchDriver&) = delete;
  MatchDriver& operator=(const MatchDriver&) = delete;

  // Called with every report as soon as the hall has paid its match.
  std::function<void(const MatchReport&)> onMatch;

  // Between two frames (never inside one): presses what the flow waits for. May step frames.
  void Tick();
  bool done() const { return static_cast<int32_t>(reports_.size()) >= matches_; }
  const std::vector<MatchReport>& reports() const { return reports_; }
  // The share of the run played, 0 to 1.
  double progress() const;
  // Presses that reached a button, by the driver's count.
  int32_t presses() const { return presses_; }

 private:
  // FirstHall and Hall wait to press start; Paying waits for the hall to pay the match.
  enum class Phase { FirstHall, Starting, Playing, Settling, Paying, Hall };

  void OnStatus(SBGameStatus::GameStatus status);
  // The match's end as seen one frame after OverLoading, once that frame's deaths are done.
  void RecordEnd();
  // The profile after the payment completes the report of the match.
  void FinishReport();
  // The player's fleet, every kFleetSampleSeconds of play.
  void SampleFleet();
  bool TryPress(const char* name);
  double Now() const;

  engine::Engine& engine_;
  engine::ScriptedPointer pointer_;
  OrvBasic::Common::Action<SBGameStatus::GameStatus> statusReceiver_;
  int32_t matches_;
  uint64_t seed_;
  Phase phase_ = Phase::FirstHall;
  double phaseStart_ = 0.0;
  double nextAttempt_ = 0.0;
  double buttonSeenAt_ = -1.0;
  double playStart_ = 0.0;
  double matchStart_ = 0.0;
  double nextFleetSample_ = 0.0;
  bool endPending_ = false;
  MatchReport current_;
  std::vector<MatchReport> reports_;
  int32_t presses_ = 0;
};

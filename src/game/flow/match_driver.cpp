// MatchDriver: the presses of a headless run and the reports they lead to.
#include "game/flow/match_driver.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/flow/button_press.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_player.h"
#include "progression/user_config.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using Status = SBGameStatus::GameStatus;

// A negative match count is taken as 0. The receiver captures `this`, so the driver must stay at
// one address while registered. Setting phaseStart_ here makes the first hall's pause count from
// construction.
MatchDriver::MatchDriver(engine::Engine& engine, int32_t matches, uint64_t seed)
    : engine_(engine),
      pointer_(engine),
      statusReceiver_([this](Status s) { OnStatus(s); }),
      matches_(std::max(0, matches)),
      seed_(seed) {
  EventDispatch::RegisterReceiver<Status>(EventConst::UpGameStatus, statusReceiver_);
  phaseStart_ = Now();
}

// Without this the bus would keep a receiver whose `this` is gone.
MatchDriver::~MatchDriver() { EventDispatch::UnRegisterReceiver<Status>(EventConst::UpGameStatus, statusReceiver_); }

double MatchDriver::Now() const { return engine_.clock().time(); }

double MatchDriver::progress() const {
  if (matches_ == 0) return 1.0;
  double played = static_cast<double>(reports_.size());
  // The running match adds at most one whole match, however long it takes. With 4 matches, 1
  // reported and the second halfway through the estimate, the result is 1.5 / 4 = 0.375.
  if (phase_ != Phase::FirstHall && !done()) played += std::min(1.0, (Now() - matchStart_) / kMatchSecondsEstimate);
  return std::min(1.0, played / matches_);
}

void MatchDriver::OnStatus(Status status) {
  GameMain* main = GameMain::Ins();
  UserConfig* user = main != nullptr ? main->UserCfg() : nullptr;
  switch (status) {
    case Status::Guid:
      // A hall left before the driver read its payment (the screens started on their own).
      if (phase_ == Phase::Paying) FinishReport();
      current_ = MatchReport{};
      current_.match = static_cast<int32_t>(reports_.size()) + 1;
      current_.seed = seed_;
      matchStart_ = Now();
      phase_ = Phase::Starting;
      break;
    case Status::Play:
      playStart_ = Now();
      // The first fleet sample is due at once, at the start of play.
      nextFleetSample_ = playStart_;
      if (user != nullptr) current_.level = user->Level();
      phase_ = Phase::Playing;
      break;
    case Status::OverLoading:
      current_.seconds = Now() - playStart_;
      // Only marks the end; the next Tick reads the ships through RecordEnd.
      endPending_ = true;
      // Negative means the reset button has not been seen yet for this match.
      buttonSeenAt_ = -1.0;
      phase_ = Phase::Settling;
      break;
    case Status::Over:
      // The settle screen recorded the place and the kills at its first frame.
      if (user != nullptr) {
        // The stored rank starts at 0, the report's place at 1.
        current_.place = user->CurrentRankIndex() + 1;
        current_.kills = user->CurrentKillNum();
      }
      phase_ = Phase::Paying;
      phaseStart_ = Now();
      break;
    case Status::None:
    case Status::Hall:
    case Status::Loading:
      break;
  }
}

void MatchDriver::RecordEnd() {
  GameMain* main = GameMain::Ins();
  GameLogic* logic = main != nullptr ? main->GameLogic() : nullptr;
  SkyhullPlayer* player = logic != nullptr ? logic->Player.Get() : nullptr;
  // With no player object left, the child count and hostsDestroyed keep their defaults.
  if (player == nullptr) {
    current_.ended = "time";
    return;
  }
  current_.children = player->childAirPlaneCount();
  // The roster keeps every host of the match; a destroyed one is inactive (or gone).
  int32_t living = 0;
  int32_t hosts = 0;
  if (FactoryMgr* factory = FactoryMgr::Current()) {
    hosts = static_cast<int32_t>(factory->skyhullPoolList.size());
    for (const auto& host : factory->skyhullPoolList) {
      if (SkyhullBase* ship = host.Get(); ship != nullptr && ship->gameObject().activeSelf()) ++living;
    }
  }
  // Empty slots count as destroyed too: a roster of 10 with 3 active ships gives 7.
  current_.hostsDestroyed = hosts - living;
  // Tested before the count of living hosts, so a destroyed player is never reported as last
  // standing.
  if (!player->gameObject().activeSelf()) {
    current_.ended = "destroyed";
    return;
  }
  current_.ended = living <= 1 ? "last-standing" : "time";
}

void MatchDriver::FinishReport() {
  GameMain* main = GameMain::Ins();
  if (UserConfig* user = main != nullptr ? main->UserCfg() : nullptr) {
    current_.gold = user->Gold();
    current_.ex = user->EX();
    current_.exLevel = user->EXLevel();
  }
  reports_.push_back(current_);
  phase_ = Phase::Hall;
  // Dated back by the whole pause, so Tick does not wait kFirstHallSeconds again before the next
  // start press.
  phaseStart_ = Now() - kFirstHallSeconds;  // the payment was the look at the hall
  if (onMatch) onMatch(reports_.back());
}

void MatchDriver::SampleFleet() {
  if (phase_ != Phase::Playing || Now() < nextFleetSample_) return;
  GameMain* main = GameMain::Ins();
  GameLogic* logic = main != nullptr ? main->GameLogic() : nullptr;
  SkyhullPlayer* player = logic != nullptr ? logic->Player.Get() : nullptr;
  if (player == nullptr) return;
  current_.fleet.push_back(player->childAirPlaneCount());
  // Steps from the planned time and not from Now(), so frame lengths do not make the samples
  // drift.
  nextFleetSample_ += kFleetSampleSeconds;
}

bool MatchDriver::TryPress(const char* name) {
  if (Now() < nextAttempt_) return false;
  // A failed press sets no delay and can be tried at the next Tick. A successful one holds back
  // every button for kRetrySeconds, as nextAttempt_ is shared.
  if (!PressButton(engine_, pointer_, name)) return false;
  ++presses_;
  nextAttempt_ = Now() + kRetrySeconds;
  return true;
}

void MatchDriver::Tick() {
  // Comes before the done() return, so the end is recorded whatever the state of the run.
  if (endPending_) {
    endPending_ = false;
    RecordEnd();
  }
  SampleFleet();
  GameMain* main = GameMain::Ins();
  if (main == nullptr || done()) return;
  const Status status = main->GameStatus();

  // The wait counts from Over, not from the hall's opening, and gives the gold and experience time
  // to reach UserConfig before FinishReport reads them.
  if (phase_ == Phase::Paying && status == Status::Hall && Now() - phaseStart_ >= kPaymentSeconds) {
    FinishReport();
    if (done()) return;
  }

  switch (phase_) {
    case Phase::FirstHall:
    case Phase::Hall:
      if (status != Status::Hall || Now() - phaseStart_ < kFirstHallSeconds) return;
      // The offline reward sits over the hall until it is taken.
      if (FindButton(engine_, kOfflineButton) != nullptr) {
        TryPress(kOfflineButton);
        return;
      }
      TryPress(kStartButton);
      return;
    case Phase::Settling:
      if (status != Status::OverLoading) return;
      if (FindButton(engine_, kResetButton) == nullptr) return;
      // The settle pause starts when the button is first found, not at OverLoading. The phase
      // changes only with the status, so a press that had no effect is repeated.
      if (buttonSeenAt_ < 0.0) buttonSeenAt_ = Now();
      if (Now() - buttonSeenAt_ >= kSettleSeconds) TryPress(kResetButton);
      return;
    case Phase::Starting:
    case Phase::Playing:
    case Phase::Paying:
      return;
  }
}

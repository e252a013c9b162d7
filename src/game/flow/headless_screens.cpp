// HeadlessScreens: the screens' timings and their calls into the flow, without any UI.
#include "game/flow/headless_screens.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/flow/match_settle.h"
#include "game/data/main_config.h"
#include "game/data/map_config.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_player.h"
#include "analytics/statistics_manager.h"
#include "progression/user_config.h"

using Status = SBGameStatus::GameStatus;

// A queued call cannot be cancelled; Update runs it once its seconds are used up. That is why the
// calls queued below look up GameMain and its state again when they run.
void HeadlessScreens::After(float seconds, std::function<void()> call) {
  delayed_.push_back({seconds, std::move(call)});
}

engine::SceneObject* HeadlessScreens::OpenScreen(const std::string& path) {
  opened_.push_back(path);
  if (path == "Game/UI/UIHall") {
    if (options_.hallSeconds >= 0.0f) {
      After(options_.hallSeconds, [] {
        GameMain* main = GameMain::Ins();
        // The hall may have been left during the wait; the status test keeps a late call from
        // starting the guide a second time.
        if (main != nullptr && main->GameStatus() == Status::Hall) main->SwitchToGameStatus(Status::Guid);
      });
    }
  } else if (path == "Game/UI/UIGuid") {
    After(kGuideSeconds, [] {
      GameMain* main = GameMain::Ins();
      if (main != nullptr && main->GameStatus() == Status::Guid) main->SwitchToGameStatus(Status::Play);
    });
  } else if (path == "Game/UI/UIPlay") {
    StartPlayClock();
  } else if (path == "Game/UI/UISettle") {
    // Settle takes the match length from playEndTime_, so PlayPreClose must have run for this
    // match before the settle screen opens.
    Settle();
    if (options_.settleSeconds >= 0.0f) {
      After(options_.settleSeconds, [] {
        GameMain* main = GameMain::Ins();
        if (main != nullptr && main->GameStatus() == Status::OverLoading) main->SwitchToGameStatus(Status::Over);
      });
    }
  }
  // No scene object is made for any path, so there is none to return.
  return nullptr;
}

void HeadlessScreens::CloseScreen(const std::string& path) {
  if (path == "Game/UI/UIPlay") playRunning_ = false;
}

void HeadlessScreens::HallPlayGlodAnimation() {
  After(kGoldDelaySeconds, [] {
    GameMain* main = GameMain::Ins();
    if (main != nullptr && main->UserCfg() != nullptr) MatchSettle::PayGold(*main->UserCfg());
  });
}

void HeadlessScreens::HallPlayEXAnimation() {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->UserCfg() == nullptr) return;
  MatchSettle::PayEX(*main->UserCfg(), main->StatisticsManager());
}

void HeadlessScreens::PlayPreClose() {
  playRunning_ = false;
  playEndTime_ = engine::Engine::Get().clock().time();
}

void HeadlessScreens::StartPlayClock() {
  GameMain* main = GameMain::Ins();
  countTime_ = kMatchSeconds;
  timer_ = 0.0f;
  // Read afresh for every match, because StepPlayClock counts it down below zero.
  reduceRadiusTime_ = main != nullptr && main->mainCfg() != nullptr ? main->mainCfg()->ReduceRadiusTime : 0;
  if (main != nullptr && main->mainCfg() != nullptr) main->mainCfg()->currentTime = 0;
  playStartTime_ = engine::Engine::Get().clock().time();
  playRunning_ = true;
}

void HeadlessScreens::StepPlayClock(float dt) {
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->mainCfg() == nullptr) return;
  MainConfig& cfg = *main->mainCfg();
  timer_ += dt;
  // The test is strictly below zero, so a ReduceRadiusTime of 5 lets the shrink begin after the
  // sixth tick, not the fifth. The radius is compared before it is reduced, so the last step can
  // end slightly under EndRadius.
  if (reduceRadiusTime_ < 0 && cfg.currentRadius >= cfg.EndRadius) {
    cfg.currentRadius -= cfg.ReduceRadiusSpeed * dt;
    GameLogic* logic = main->GameLogic();
    if (engine::SceneObject* ground = logic != nullptr ? logic->GroundObj.Get() : nullptr) {
      ground->transform().localScale(engine::Vector3(1, cfg.currentRadius, cfg.currentRadius));
    }
  }
  // At most one tick per frame, and the timer restarts from zero without carrying the remainder:
  // with a dt of 0.3 a tick comes every fourth frame.
  if (timer_ >= 1.0f) {
    countTime_ -= 1;
    reduceRadiusTime_ -= 1;
    cfg.currentTime += 1;
    timer_ = 0.0f;
    // Sends 10 down to 1. Zero is not announced; it ends the match below.
    if (countTime_ >= 1 && countTime_ <= kCountdownTicks)
      EventDispatchSync::EventDispatch::Dispatch<int32_t>(EventDispatchSync::EventConst::CountdownTick, countTime_);
    if (countTime_ <= 0) {
      // Stopped before the switch, so the clock cannot tick on and ask for OverLoading again.
      playRunning_ = false;
      main->SwitchToGameStatus(Status::OverLoading);
    }
  }
}

void HeadlessScreens::Settle() {
  GameMain* main = GameMain::Ins();
  FactoryMgr* factory = FactoryMgr::Current();
  if (main == nullptr || factory == nullptr || main->UserCfg() == nullptr) return;
  GameLogic* logic = main->GameLogic();
  SkyhullPlayer* player = logic != nullptr ? logic->Player.Get() : nullptr;
  UserConfig& user = *main->UserCfg();

  result_ = MatchResult{};
  result_.settled = true;
  result_.matchSeconds = static_cast<float>(playEndTime_ - playStartTime_);
  for (const auto& host : factory->skyhullPoolList) {
    SkyhullBase* ship = host.Get();
    // An empty roster slot still adds a 0, which keeps each index in line with the roster.
    result_.fleetSizes.push_back(ship != nullptr ? ship->childAirPlaneCount() : 0);
  }
  // The settle screen's own rules: the same ranking, statistics, difficulty move and record.
  if (player != nullptr) {
    const MatchSettle::Result settled = MatchSettle::Settle(*main, user, factory->skyhullPoolList, *player);
    result_.place = settled.place;
    result_.kills = settled.kills;
    result_.playerChildren = settled.planes;
    result_.playerDestroyed = !settled.survived;
    result_.gold = settled.gold;
  }
  matchesSettled_ += 1;
}

void HeadlessScreens::Update() {
  const float dt = engine::Engine::Get().clock().deltaTime();
  // Runs before the delayed calls, so a play clock started by one of them takes its first step in
  // the next frame.
  if (playRunning_) StepPlayClock(dt);
  // Calls made from a delayed call (a status switch opening the next screen) land in the list
  // for later frames, never in this walk.
  std::vector<Delayed> due;
  // Due calls are moved out before any of them runs, because an After during the walk could
  // reallocate delayed_ and invalidate `it`. They then run in the order they were queued, not by
  // how far each is overdue.
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    it->remaining -= dt;
    if (it->remaining <= 0.0f) {
      due.push_back(std::move(*it));
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  for (Delayed& d : due) d.call();
}

// End to end: seeded headless matches through the real flow (hall, guide, play, end of match,
// settle, back to the hall), nine bots and the autopilot, with the match's invariants checked
// after every frame; the same seed gives the same match.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "engine/core/scene.h"
#include "game/ai/autopilot.h"
#include "game/ai/skyhull_ai.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/headless_match.h"
#include "game/flow/headless_screens.h"
#include "game/data/main_config.h"
#include "game/flow/match_fixture.h"
#include "game/ships/food_base.h"
#include "game/ships/skyhull_player.h"

namespace {

using Status = SBGameStatus::GameStatus;

struct MatchRecord {
  MatchResult result;
  std::vector<Status> statuses;
  std::set<SkyhullAIState> botStates;
  std::vector<engine::Vector3> playerTrace;  // the player's position once a second
  int64_t frames = 0;
  std::string firstViolation;
  int32_t violations = 0;
};

// Plays one match from the first hall to the next hall.
MatchRecord PlayMatch(uint64_t seed) {
  MatchRecord record;
  GameTables tables;
  std::string error;
  if (!LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) {
    record.firstViolation = error;
    record.violations = 1;
    return record;
  }
  engine::Engine engine(skyhull_test::SeededOptions(seed));
  RegisterGameTemplates(engine.assets());
  EventDispatchSync::EventDispatch::RegisterReceiver<Status>(
      EventDispatchSync::EventConst::UpGameStatus,
      EventDispatchSync::Action<Status>([&](Status s) { record.statuses.push_back(s); }));
  HeadlessScreens::Options options;
  options.hallSeconds = 1.0f;
  options.settleSeconds = 2.0f;
  auto screens = std::make_unique<HeadlessScreens>(options);
  HeadlessScreens* driver = screens.get();
  GameMain* main = BuildGameScene(engine, tables, std::move(screens));
  {
    engine::Scene::BuildScope scope(engine.scene());
    engine.scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
  }

  auto violate = [&](const std::string& what) {
    if (record.violations++ == 0) {
      std::ostringstream at;
      at << what << " (frame " << record.frames << ", " << engine.clock().time() << " s)";
      record.firstViolation = at.str();
    }
  };
  const MainConfig& arena = *tables.mainCfg;
  const float shrinkPerFrame = arena.ReduceRadiusSpeed * static_cast<float>(engine.options().frameDelta);
  const int64_t cap = static_cast<int64_t>(150.0 / engine.options().frameDelta);
  const int64_t framesPerSecond = static_cast<int64_t>(1.0 / engine.options().frameDelta + 0.5);
  while (record.frames < cap && !(driver->matchesSettled() > 0 && main->GameStatus() == Status::Hall)) {
    engine.Step();
    ++record.frames;
    if (main->GameStatus() != Status::Play) continue;
    FactoryMgr* factory = FactoryMgr::Current();
    if (factory == nullptr) {
      violate("no factory during Play");
      continue;
    }
    if (factory->skyhullPoolList.size() != 10) violate("roster of " + std::to_string(factory->skyhullPoolList.size()));
    for (const auto& host : factory->skyhullPoolList) {
      SkyhullBase* ship = host.Get();
      if (ship == nullptr) {
        violate("a roster host is gone");
        continue;
      }
      if (ship->childAirPlaneCount() > SkyhullBase::kFormationPointCount) violate("a fleet above 1,252");
      if (ship->Score() != ship->childAirPlaneCount()) violate("score differs from the fleet size");
      if (auto* bot = dynamic_cast<SkyhullAI*>(ship); bot && bot->gameObject().activeSelf()) {
        record.botStates.insert(bot->AIState());
      }
    }
    for (const auto& food : factory->FoodFactory.ActiveList()) {
      if (food->foodStatus != FoodBase::FoodStatus::OnGround) continue;
      // Food outside the circle leaves at its next fixed step; at 60 frames a second some
      // frames have none, so the circle may have shrunk by two frames' steps since the last.
      const float out = food->transform().position().magnitude() - arena.currentRadius;
      if (out >= 2.0f * shrinkPerFrame + 1e-3f) violate("food lying " + std::to_string(out) + " outside the circle");
    }
    if (record.frames % framesPerSecond == 0) {
      if (SkyhullPlayer* player = main->GameLogic()->Player.Get()) record.playerTrace.push_back(player->transform().position());
    }
  }
  record.result = driver->lastResult();
  return record;
}

TEST(MatchEndToEnd, NineBotsAndTheAutopilotPlayAMatchThroughTheFlow) {
  MatchRecord record = PlayMatch(20240611);
  EXPECT_EQ(record.violations, 0) << record.firstViolation;
  ASSERT_TRUE(record.result.settled);
  ASSERT_GE(record.statuses.size(), 6u);
  EXPECT_EQ(std::vector<Status>(record.statuses.begin(), record.statuses.begin() + 6),
            (std::vector<Status>{Status::Hall, Status::Guid, Status::Play, Status::OverLoading, Status::Over,
                                 Status::Hall}));
  // 90 ticks of the clock, each at the first frame at or past a second (the remainder is dropped).
  EXPECT_LE(record.result.matchSeconds, 92.0f);
  EXPECT_EQ(record.result.fleetSizes.size(), 10u);
  EXPECT_EQ(record.botStates, (std::set<SkyhullAIState>{SkyhullAIState::Idle, SkyhullAIState::Attack,
                                                        SkyhullAIState::EatFood, SkyhullAIState::RunAway}));
  // The autopilot ate: the fleet grew past its four starting planes at some point or it fought.
  EXPECT_TRUE(record.result.playerChildren > 4 || record.result.kills > 0 || record.result.playerDestroyed)
      << DescribeMatch(record.result);
}

TEST(MatchEndToEnd, TheSameSeedPlaysTheSameMatch) {
  MatchRecord a = PlayMatch(99);
  MatchRecord b = PlayMatch(99);
  ASSERT_TRUE(a.result.settled);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.result.fleetSizes, b.result.fleetSizes);
  EXPECT_EQ(a.result.place, b.result.place);
  EXPECT_EQ(a.result.kills, b.result.kills);
  ASSERT_EQ(a.playerTrace.size(), b.playerTrace.size());
  for (size_t i = 0; i < a.playerTrace.size(); ++i) {
    EXPECT_EQ(a.playerTrace[i].x, b.playerTrace[i].x) << i;
    EXPECT_EQ(a.playerTrace[i].z, b.playerTrace[i].z) << i;
  }
}

// Broken data stops a headless run before the first frame, with the one message.
TEST(MatchEndToEnd, HeadlessRunStopsOnBrokenData) {
  HeadlessRunOptions options;
  options.engine = skyhull_test::SeededOptions(5);
  options.engine.dataDir = "/nonexistent-skyhull-data";
  HeadlessRunResult run = RunHeadlessMatches(options);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.reports.empty());
  EXPECT_EQ(run.error, "SkyhullConfig.json: cannot be read (/nonexistent-skyhull-data/tables/SkyhullConfig.json)");
}

}  // namespace

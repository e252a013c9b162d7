// FactoryMgr: the end of a match by the last bot, the scatter of a destroyed host, teardown.
#include "game/flow/factory_mgr.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "game/ai/skyhull_ai.h"
#include "game/flow/game_logic.h"
#include "game/flow/match_fixture.h"
#include "game/ships/skyhull_player.h"

namespace {

using Status = SBGameStatus::GameStatus;

// Each test drives the real scene: StartMatch builds it, walks the status through Guid to Play,
// and hands back the factory that GameLogic holds. The tests then call that factory directly or
// step the engine to let its timers run.
class FactoryMgrTest : public skyhull_test::MatchTest {
 protected:
  FactoryMgr& StartMatch() {
    Build();
    main->SwitchToGameStatus(Status::Guid);
    main->SwitchToGameStatus(Status::Play);
    return *main->GameLogic()->FactoryMgr;
  }
};

TEST_F(FactoryMgrTest, TheNinthDestroyedBotEndsTheMatch) {
  FactoryMgr& factory = StartMatch();
  // Slot 0 of the roster is the player's, so 1 to 9 are the bots. The status is checked before
  // each kill: at i = 9, eight deaths must still leave the match in Play. If repeated reports
  // counted, the ninth would come in the fifth pass.
  for (size_t i = 1; i <= 9; ++i) {
    EXPECT_EQ(main->GameStatus(), Status::Play) << i;
    factory.DestroySkyhull(factory.skyhullPoolList[i].Get());
    factory.DestroySkyhull(factory.skyhullPoolList[i].Get());  // a second report counts nothing
  }
  EXPECT_EQ(factory.deadBotCount, 9);
  EXPECT_EQ(main->GameStatus(), Status::OverLoading);
  // Destroyed ships stay in the roster and are only deactivated, which keeps the loop's indexes
  // valid.
  EXPECT_EQ(factory.skyhullPoolList.size(), 10u);
  EXPECT_FALSE(factory.skyhullPoolList[9]->gameObject().activeSelf());
}

TEST_F(FactoryMgrTest, ScatterSpawnsOnePieceEveryStepWithinOneAndAHalfRadii) {
  FactoryMgr& factory = StartMatch();
  // With the floor food gone, the active list counts the scatter's pieces alone.
  factory.FoodFactory.ClearAll();
  ASSERT_EQ(factory.airDeadCircleNum, 10);
  const engine::Vector3 center(3, 0, -4);
  factory.SpawnCircleFood(center, 2);
  const double start = engine.clock().time();
  double last = start;
  size_t seen = 0;
  // The one-second limit ends the loop even if pieces fail to appear. `last` keeps the time of the
  // latest change in the count.
  while (seen < 10 && engine.clock().time() - start < 1.0) {
    engine.Step();
    size_t now = factory.FoodFactory.ActiveList().size();
    if (now != seen) last = engine.clock().time();
    seen = now;
  }
  EXPECT_EQ(seen, 10u);
  // The last piece's timer is due at 0.18 s; the timers step once a frame.
  EXPECT_GE(last - start, 0.18 - 1e-6);
  // A timer that falls due between two frames fires on the next one, hence one frame of slack.
  EXPECT_LE(last - start, 0.18 + engine.options().frameDelta + 1e-6);
  for (const auto& food : factory.FoodFactory.ActiveList()) {
    // The landing spot is measured, not the current position, because a piece may still be in
    // flight. Height is left out of the distance.
    engine::Vector3 aim = food->OnGroundPos - center;
    EXPECT_LE(std::hypot(aim.x, aim.z), 1.5f * factory.airDeadFoodRadius + 1e-3f);
  }
}

TEST_F(FactoryMgrTest, ClearingTimersCancelsTheRestOfAScatter) {
  FactoryMgr& factory = StartMatch();
  factory.FoodFactory.ClearAll();
  factory.SpawnCircleFood(engine::Vector3::zero(), 0);
  engine.Step();
  engine.Step();
  main->SwitchToGameStatus(Status::OverLoading);
  const size_t spawned = factory.FoodFactory.ActiveList().size();
  // If all ten were already out, the unchanged count below would prove nothing about cancelling.
  EXPECT_LT(spawned, 10u);
  // Half a second is well past the 0.18 s at which the last piece would have been due.
  RunSeconds(0.5);
  EXPECT_EQ(factory.FoodFactory.ActiveList().size(), spawned);
}

TEST_F(FactoryMgrTest, ClearAllLeavesNothingOfTheMatch) {
  StartMatch();
  RunSeconds(20.0);  // ships have eaten, shot and exploded by now
  main->SwitchToGameStatus(Status::OverLoading);
  RunSeconds(2.5);
  // The logic is held by reference because its own fields are read after OnExit.
  engine::Ref<GameLogic> logic = main->GameLogic();
  logic->OnExit();
  engine.Step();
  engine::Scene& scene = engine.scene();
  EXPECT_TRUE(scene.FindObjectsOfType<SkyhullBase>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<SkyhullChild>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<FoodBase>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<BulletBase>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<ShadowBase>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<SkinBase>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<ParsystemRes>(true).empty());
  EXPECT_EQ(logic->CrownObj.Get(), nullptr);
  EXPECT_EQ(logic->GroundObj.Get(), nullptr);
  EXPECT_EQ(logic->FactoryMgr, nullptr);
}

}  // namespace

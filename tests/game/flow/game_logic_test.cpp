// GameLogic: begin points, the bots' colours, the floor food and its refill, revival.
#include "game/flow/game_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/scene.h"
#include "game/ai/skyhull_ai.h"
#include "game/flow/factory_mgr.h"
#include "game/data/main_config.h"
#include "game/data/map_config.h"
#include "game/flow/match_fixture.h"
#include "game/ships/food_base.h"
#include "game/ships/skyhull_child.h"
#include "game/ships/skyhull_player.h"
#include "progression/user_config.h"

namespace {

using Status = SBGameStatus::GameStatus;

// Build alone already gives the begin points, the player and the floor food, so the layout tests
// stop there. StartMatch goes on through Guid to Play for the tests that need the full roster or
// the running refill.
class GameLogicTest : public skyhull_test::MatchTest {
 protected:
  GameLogic& StartMatch() {
    Build();
    main->SwitchToGameStatus(Status::Guid);
    main->SwitchToGameStatus(Status::Play);
    return *main->GameLogic();
  }
  size_t FoodCount() { return main->GameLogic()->FactoryMgr->FoodFactory.ActiveList().size(); }
};

TEST_F(GameLogicTest, TenBeginPointsTwoInsideTheEdgeTheLastAtAFullTurn) {
  Build();
  GameLogic& logic = *main->GameLogic();
  const float r = tables.mainCfg->StartRadius - 2.0f;
  for (const engine::Vector3& p : logic.orginPoss) {
    EXPECT_NEAR(p.magnitude(), r, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
  }
  // A full turn ends on the positive x axis, so the last point is (r, 0, 0).
  EXPECT_NEAR(logic.orginPoss[9].x, r, 1e-3f);
  EXPECT_NEAR(logic.orginPoss[9].z, 0.0f, 1e-3f);
  EXPECT_GE(logic.playerOrginIndex, 0);
  EXPECT_LT(logic.playerOrginIndex, 10);
}

TEST_F(GameLogicTest, TenHostsOccupyTheTenPointsAndBotColoursFollowThePlayers) {
  // Set before the match starts, because the bots' colours are derived from it. Starting at 8
  // makes the sequence wrap past 9.
  tables.UserCfg->UserColorIndex(8);
  GameLogic& logic = StartMatch();
  const auto& roster = logic.FactoryMgr->skyhullPoolList;
  ASSERT_EQ(roster.size(), 10u);
  EXPECT_EQ(roster[0].Get(), logic.Player.Get());
  // Collects the index of the begin point each host stands on. Ten distinct indexes for ten hosts
  // mean that no point is shared or left empty.
  std::set<int32_t> points;
  for (const auto& host : roster) {
    for (int32_t i = 0; i < 10; ++i) {
      if ((host->transform().position() - logic.orginPoss[static_cast<size_t>(i)]).magnitude() < 0.5f) points.insert(i);
    }
    EXPECT_EQ(host->childAirPlaneCount(), 4);
  }
  EXPECT_EQ(points.size(), 10u);
  std::vector<int32_t> colours, ids;
  for (const auto& host : roster) {
    colours.push_back(host->MaterialIndex());
    ids.push_back(host->UserID);
  }
  // Host i has colour (8 + i) % 10: the player has 8, the first bot 9, the second 0.
  EXPECT_EQ(colours, (std::vector<int32_t>{8, 9, 0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(tables.UserCfg->UserID, 1);
  for (size_t i = 1; i < roster.size(); ++i) EXPECT_EQ(roster[i]->SkinIndex(), 0);
}

TEST_F(GameLogicTest, FloorFoodLiesInsideTheCircleAtFoodHeight) {
  Build();
  GameLogic& logic = *main->GameLogic();
  EXPECT_EQ(static_cast<int32_t>(FoodCount()), tables.mapConfig->GetCurrentMapStruct().FoodNum);
  for (const auto& food : logic.FactoryMgr->FoodFactory.ActiveList()) {
    engine::Vector3 p = food->transform().position();
    EXPECT_FLOAT_EQ(p.y, tables.mainCfg->foodY);
    // Food keeps five units away from the edge of the current circle; the small extra absorbs
    // float rounding.
    EXPECT_LE(std::hypot(p.x, p.z), tables.mainCfg->currentRadius - 5.0f + 1e-3f);
    EXPECT_EQ(food->foodStatus, FoodBase::FoodStatus::OnGround);
  }
  const size_t before = FoodCount();
  // A zero or negative amount must add nothing and remove nothing.
  logic.CreatSceneFood(0);
  logic.CreatSceneFood(-3);
  EXPECT_EQ(FoodCount(), before);
}

TEST_F(GameLogicTest, RefillTopsUpAndNeverRemoves) {
  GameLogic& logic = StartMatch();
  // The floor food already exceeds the first ticks' wanted amount: the ticks add nothing.
  const int32_t wanted = static_cast<int32_t>(logic.foodRadio * tables.mainCfg->currentRadius);
  // Brings the floor to 20 pieces above the wanted amount. With 40 wanted and 50 present, 40 + 20
  // - 50 = 10 are added. If there are already more, the argument is negative and the call changes
  // nothing.
  logic.CreatSceneFood(wanted + 20 - static_cast<int32_t>(FoodCount()));
  const size_t before = FoodCount();
  // The tick is called directly, without waiting for its timer; each call moves foodTimeCount on
  // by 2.
  logic.OnLoopFoodComplete();
  EXPECT_FLOAT_EQ(logic.foodTimeCount, 2.0f);
  EXPECT_EQ(FoodCount(), before);
  // From 16 s on the arena is topped up to 50 pieces.
  logic.FactoryMgr->FoodFactory.ClearAll();
  // The tick adds its 2 seconds first, so 14 becomes 16 and this one call reaches the later stage.
  // The floor was emptied, so all 50 pieces come from it.
  logic.foodTimeCount = 14.0f;
  logic.OnLoopFoodComplete();
  EXPECT_EQ(FoodCount(), 50u);
}

TEST_F(GameLogicTest, RefillTicksEveryTwoSeconds) {
  GameLogic& logic = StartMatch();
  // The samples fall between ticks, at 1.9, 2.1 and 6.1 s, so frame rounding cannot move a tick
  // across a check. They expect zero, one and three ticks.
  RunSeconds(1.9);
  EXPECT_FLOAT_EQ(logic.foodTimeCount, 0.0f);
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(logic.foodTimeCount, 2.0f);
  RunSeconds(4.0);
  EXPECT_FLOAT_EQ(logic.foodTimeCount, 6.0f);
}

TEST_F(GameLogicTest, RevivedPlayerGetsTheRostersAverage) {
  GameLogic& logic = StartMatch();
  const auto& roster = logic.FactoryMgr->skyhullPoolList;
  // 0 + 6 x 3 + 3 x 4 = 30 children over ten hosts.
  auto drop = [](SkyhullBase& host, int32_t n) {
    // Each destroyed plane leaves the list, so back() is a new one every time; n must not exceed
    // the planes the host has. The null killer and empty name credit nobody.
    for (int32_t i = 0; i < n; ++i) host.skyhullChildrenList.back()->OnBeDestroy(nullptr, "");
  };
  // Hosts start with four planes: the player drops to 0, six bots to 3, and the other three keep
  // 4. The player's zero counts in the average.
  drop(*roster[0], 4);
  for (size_t i = 1; i <= 6; ++i) drop(*roster[i], 1);
  EXPECT_EQ(logic.GetAverageCount(), 3);
  logic.Player->gameObject().SetActive(false);
  logic.ReCreatPlayer();
  // The player is read again after the revival, so the checks look at the ship the logic now
  // holds.
  SkyhullPlayer* player = logic.Player.Get();
  EXPECT_TRUE(player->gameObject().activeSelf());
  EXPECT_EQ(player->childAirPlaneCount(), 3);
  EXPECT_EQ(player->status, SkyhullStatus::Alive);
  EXPECT_EQ(player->ShootedStatus(), ShootedStatus::Alive);
}

TEST_F(GameLogicTest, AverageOfAnEmptyRosterIsZero) {
  Build();
  GameLogic& logic = *main->GameLogic();
  // The roster's size divides the sum in an average, so an empty one needs its own answer, 0.
  logic.FactoryMgr->skyhullPoolList.clear();
  EXPECT_EQ(logic.GetAverageCount(), 0);
}

TEST_F(GameLogicTest, WallRingAndItsRemoval) {
  Build();
  GameLogic& logic = *main->GameLogic();
  logic.CreatWall();
  ASSERT_EQ(static_cast<int32_t>(logic.WallList.size()), tables.mainCfg->wallNum);
  for (const auto& wall : logic.WallList) {
    EXPECT_NEAR(wall->transform().position().magnitude(), tables.mainCfg->StartRadius, 1e-3f);
  }
  logic.DestroyWall();
  EXPECT_TRUE(logic.WallList.empty());
  // The ring was removed first, so an empty list after this call shows that a wall count of zero
  // creates nothing.
  tables.mainCfg->wallNum = 0;
  logic.CreatWall();
  EXPECT_TRUE(logic.WallList.empty());
}

}  // namespace

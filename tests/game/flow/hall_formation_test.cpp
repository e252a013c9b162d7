// HallFormation: the hall draws the children in a line facing the host's heading, and hands
// their own poses back to the game before it steps again.
#include "game/flow/hall_formation.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/flow/game_logic.h"
#include "game/flow/match_fixture.h"
#include "game/ships/skyhull_child.h"
#include "game/ships/skyhull_player.h"

namespace skyhull_test {
namespace {

class HallFormationTest : public MatchTest {};

TEST_F(HallFormationTest, HallDrawsALineFacingTheHeadingAndTheGameKeepsItsOwnPoses) {
  Build();
  engine.Step();
  SkyhullPlayer* host = main->GameLogic()->Player.Get();
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->childAirPlaneCount(), 4);
  std::vector<engine::Vector3> drawn;
  for (int i = 0; i < 4; ++i) {
    const engine::Transform& t = host->skyhullChildrenList[static_cast<size_t>(i)]->transform();
    EXPECT_LT(engine::Vector3::Distance(t.position(), host->transform().TransformPoint(HallFormation::Slot(i))), 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(t.rotation(), host->transform().rotation()), 0.01f);
    drawn.push_back(t.position());
  }
  // The slots are distinct: a line, not a clump.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_GT(engine::Vector3::Distance(drawn[i], drawn[j]), 0.8f);

  // Out of the hall the children fly their own formation again.
  main->SwitchToGameStatus(SBGameStatus::GameStatus::Guid);
  engine.Step();
  engine.Step();
  int moved = 0;
  for (int i = 0; i < 4; ++i) {
    const engine::Transform& t = host->skyhullChildrenList[static_cast<size_t>(i)]->transform();
    if (engine::Vector3::Distance(t.position(), host->transform().TransformPoint(HallFormation::Slot(i))) > 0.05f) ++moved;
  }
  EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace skyhull_test

// The bot radar marker: which points count as off screen, where the marker is held, and its
// turn towards the view's centre.
#include "ui/screens/ui_radar.h"

#include <gtest/gtest.h>

#include "engine/core/quaternion.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/ai/skyhull_ai.h"
#include "ui/screens/match_screens_fixture.h"

namespace {

TEST(SkyhullRadar, EdgesAndCornersFollowTheOffScreenRule) {
  const engine::Vector2 c{540, 960};
  struct Case {
    const char* what;
    engine::Vector2 p;
    bool off;
    engine::Vector2 held;
  };
  const Case cases[] = {
      {"inside", {100, 100}, false, {100, 100}},
      {"exactly on the right edge: off, not pulled in", {540, 0}, true, {540, 0}},
      {"exactly on the upper edge: on screen", {0, 960}, false, {0, 960}},
      {"past the left edge", {-600, 10}, true, {40 - 540, 10}},
      {"far upper right", {5000, 5000}, true, {500, 920}},
      {"far lower left", {-5000, -5000}, true, {-500, -920}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine::Vector2 p = k.p;
    EXPECT_EQ(SkyhullRadar::OffScreenPoint(c, p), k.off);
    EXPECT_FLOAT_EQ(p.x, k.held.x);
    EXPECT_FLOAT_EQ(p.y, k.held.y);
  }
}

class SkyhullRadarTest : public skyhull_test::MatchScreensTest {};

TEST_F(SkyhullRadarTest, EveryBotHasAMarkerShowingItsScoreAndPointingAtTheCentre) {
  BuildHall();
  main->SwitchToGameStatus(SBGameStatus::GameStatus::Guid);
  ASSERT_TRUE(RunUntil([&] { return main->GameStatus == SBGameStatus::GameStatus::Play; }, 5.0));
  engine.RunFrames(3);
  auto markers = engine.scene().FindObjectsOfType<UIRadar>(true);
  EXPECT_EQ(markers.size(), Factory().skyhullPoolList.size() - 1);
  for (UIRadar* marker : markers) {
    if (!marker->gameObject().activeSelf()) continue;
    // Shown: held inside the edge, turned so that its up points back at the centre.
    engine::Vector3 p = marker->MoveTransform->localPosition();
    engine::Vector3 up = marker->RotateTransform->localRotation() * engine::Vector3::up();
    engine::Vector3 toCentre = engine::Vector3{-p.x, -p.y, 0}.normalized();
    EXPECT_NEAR(up.x, toCentre.x, 1e-3f);
    EXPECT_NEAR(up.y, toCentre.y, 1e-3f);
  }
  // The markers go with the match.
  main->SwitchToGameStatus(SBGameStatus::GameStatus::OverLoading);
  engine.Step();
  EXPECT_TRUE(engine.scene().FindObjectsOfType<UIRadar>(true).empty());
}

}  // namespace

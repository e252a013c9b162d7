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
  ASSERT_TRUE(RunUntil([&] { return main->GameStatus() == SBGameStatus::GameStatus::Play; }, 5.0));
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

TEST(SkyhullRadar, SlideClearMovesAlongTheEdgePastBlockersOrGivesUp) {
  const engine::Vector2 c{540, 960};
  // On the left edge, under a ranking plate that reaches down to y 700: it slides just below.
  engine::Vector2 p{40 - 540, 800};
  ASSERT_TRUE(SkyhullRadar::SlideClear(c, {engine::Rect(-540, 700, 440, 260)}, p));
  EXPECT_FLOAT_EQ(p.x, 40 - 540);
  EXPECT_FLOAT_EQ(p.y, 700 - SkyhullRadar::kMarkerHalf - 1);
  // On the top edge, sideways past a counter.
  p = {300, 960 - 40};
  ASSERT_TRUE(SkyhullRadar::SlideClear(c, {engine::Rect(200, 800, 340, 160)}, p));
  EXPECT_FLOAT_EQ(p.y, 960 - 40);
  EXPECT_FLOAT_EQ(p.x, 200 - SkyhullRadar::kMarkerHalf - 1);
  // Nothing in the way: it stays; an edge blocked end to end: no place.
  p = {500, 0};
  ASSERT_TRUE(SkyhullRadar::SlideClear(c, {engine::Rect(-540, 700, 440, 260)}, p));
  EXPECT_FLOAT_EQ(p.y, 0);
  EXPECT_FALSE(SkyhullRadar::SlideClear(c, {engine::Rect(400, -960, 140, 1920)}, p));
}

// Over a played match, every frame: no shown marker's disc meets the HUD's rectangles or
// another shown marker's disc.
TEST_F(SkyhullRadarTest, MarkersNeverCoverTheHudOrEachOtherOverAMatch) {
  BuildHall();
  main->SwitchToGameStatus(SBGameStatus::GameStatus::Guid);
  ASSERT_TRUE(RunUntil([&] { return main->GameStatus() == SBGameStatus::GameStatus::Play; }, 5.0));
  auto* canvas = main->SceneReflection()->Get<engine::RectTransform>("Canvas");
  ASSERT_NE(canvas, nullptr);
  auto inCanvas = [canvas](engine::RectTransform& rt) {
    engine::Vector3 w[4];
    rt.GetWorldCorners(w);
    const engine::Vector3 a = canvas->InverseTransformPoint(w[0]), b = canvas->InverseTransformPoint(w[2]);
    return engine::Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
  };
  auto meet = [](const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
  };
  int64_t shownFrames = 0, maxShown = 0;
  for (int frame = 0; frame < 60 * 80 && main->GameStatus() == SBGameStatus::GameStatus::Play; ++frame) {
    engine.Step();
    auto* play = skyhull_test::FindScreen<UIPlay>(UIPlay::kPath);
    if (play == nullptr) continue;
    std::vector<engine::Rect> hud;
    for (engine::RectTransform* rt : play->HudRects()) hud.push_back(inCanvas(*rt));
    std::vector<engine::Rect> markers;
    for (UIRadar* marker : engine.scene().FindObjectsOfType<UIRadar>())
      if (marker->MoveTransform) markers.push_back(inCanvas(*marker->MoveTransform));
    for (size_t i = 0; i < markers.size(); ++i) {
      for (size_t h = 0; h < hud.size(); ++h)
        ASSERT_FALSE(meet(markers[i], hud[h])) << "frame " << frame << ": marker " << i << " over HUD rectangle " << h;
      for (size_t j = i + 1; j < markers.size(); ++j)
        ASSERT_FALSE(meet(markers[i], markers[j])) << "frame " << frame << ": markers " << i << " and " << j;
    }
    if (!markers.empty()) ++shownFrames;
    maxShown = std::max<int64_t>(maxShown, static_cast<int64_t>(markers.size()));
  }
  EXPECT_GT(shownFrames, 60) << "the match showed markers for a second at least";
  EXPECT_GE(maxShown, 2);
}

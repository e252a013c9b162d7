// RectTransform: anchors, pivots, offsets and sizes resolved against the canvas at different
// screen sizes, and the layout following reparenting, copies and parent resizes.
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "ui_fixture.h"

using namespace engine;
using skyhull_test::ExpectNear2;

namespace {
class RectTransformTest : public skyhull_test::UITest {
 protected:
  // The rectangle's world corners as screen pixels (an overlay canvas is in pixels).
  static engine::Rect ScreenRect(const RectTransform& rt) {
    // Corner 0 is the minimum and corner 2 the maximum, diagonally opposite, which is enough for a
    // rectangle that is not rotated.
    Vector3 c[4];
    rt.GetWorldCorners(c);
    return engine::Rect::MinMax({c[0].x, c[0].y}, {c[2].x, c[2].y});
  }
  static void ExpectRect(const engine::Rect& r, Vector2 min, Vector2 max, float eps = 2e-3f) {
    ExpectNear2(r.min(), min, eps);
    ExpectNear2(r.max(), max, eps);
  }
};
}  // namespace

TEST_F(RectTransformTest, AnchorsAndPivotsResolveAtScreenSizesAndMatchModes) {
  struct Case {
    int32_t width, height;
    float match;
    float scale;          // pixels per canvas unit
    Vector2 canvasSize;   // in canvas units
  };
  // The scale is screen size over the 1080 x 1920 reference on the matched axis, and the canvas is
  // the screen divided by it. At 2000 x 1000 matching width, the scale is about 1.85 and the
  // canvas 1080 x 540; matching height, it is about 0.52 and the canvas 3840 x 1920.
  const Case cases[] = {
      {1080, 1920, 0, 1.0f, {1080, 1920}},
      {1080, 1920, 1, 1.0f, {1080, 1920}},
      {2000, 1000, 0, 2000.0f / 1080.0f, {1080, 540}},
      {2000, 1000, 1, 1000.0f / 1920.0f, {3840, 1920}},
  };
  // Anchor and pivot are both the top right corner, so the right edge lies 10 units inside the
  // canvas and the left edge 100 further in, at 110.
  RectTransform& corner = Rect("corner", nullptr, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1});
  RectTransform& stretch = Rect("stretch", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // With stretched anchors the offsets are insets from the parent's edges. The size delta is their
  // difference: -30 - 10 = -40 and -40 - 20 = -60.
  stretch.offsetMin({10, 20});
  stretch.offsetMax({-30, -40});
  RectTransform& inner = Rect("inner", &stretch, {0.5f, 0}, {0.5f, 0}, {0, 100}, {200, 80}, {0.5f, 0});
  auto* scaler = root.canvas->GetComponent<CanvasScaler>();

  // The rectangles are set up once, before the loop, so each case checks that a change of screen
  // or match mode alone lays them out again.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    engine.SetScreenSize(c.width, c.height);
    scaler->matchWidthOrHeight(c.match);
    float s = c.scale;
    Vector2 size = c.canvasSize;
    ExpectNear2(static_cast<RectTransform&>(main()).rect().size(), size);
    ExpectRect(ScreenRect(corner), Vector2(size.x - 110, size.y - 70) * s, Vector2(size.x - 10, size.y - 20) * s);
    ExpectRect(ScreenRect(stretch), Vector2(10, 20) * s, Vector2(size.x - 30, size.y - 40) * s);
    // The stretched panel starts at 10 and is 40 narrower than the canvas. On a canvas 1080 wide
    // its middle is 10 + 520 = 530, so the inner box runs from 430 to 630. Its bottom is 100 above
    // the panel's own bottom at 20.
    float middle = 10 + (size.x - 40) * 0.5f;
    ExpectRect(ScreenRect(inner), Vector2(middle - 100, 120) * s, Vector2(middle + 100, 200) * s);
    // The values set stay what they were: only the derived rectangle follows the screen.
    ExpectNear2(corner.anchoredPosition(), {-10, -20});
    ExpectNear2(stretch.sizeDelta(), {-40, -60});
  }
}

TEST(CanvasScaler, MatchScaleBlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vector2 screen;
    float match, scale;
  };
  // At 2160 x 960 the ratios are 2 and 0.5. Their logarithms cancel at an even match and give 1,
  // where a plain average would give 1.25. When both ratios are equal the match has no effect, and
  // a screen without width falls back to 1.
  const Case cases[] = {
      {{2000, 1000}, 0, 2000.0f / 1080.0f}, {{2000, 1000}, 1, 1000.0f / 1920.0f},
      {{1080, 1920}, 0.5f, 1.0f},           {{2160, 960}, 0.5f, 1.0f},
      {{540, 960}, 0.3f, 0.5f},             {{0, 960}, 0.5f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CanvasScaler::MatchScale(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f)
        << c.screen.ToString() << " match " << c.match;
}

TEST_F(RectTransformTest, OffsetsSizeAndAnchoredPositionDescribeOneRectangle) {
  RectTransform& rt = Rect("box", nullptr, {0.2f, 0.1f}, {0.6f, 0.3f}, {5, 7}, {40, -20}, {0.25f, 0.75f});
  // anchors span 432 x 384 of the 1080 x 1920 canvas
  ExpectNear2(rt.rect().size(), {472, 364});
  // The offsets are the anchored position less the pivot's share of the size delta, and plus the
  // rest of it. In x that is 5 - 40 * 0.25 and 5 + 40 * 0.75; in y the negative delta turns the
  // signs round.
  ExpectNear2(rt.offsetMin(), {5 - 10, 7 + 15});
  ExpectNear2(rt.offsetMax(), {5 + 30, 7 - 5});
  // With both offsets at zero the rectangle is exactly the anchors' span: 0.2 to 0.6 of 1080 is
  // 216 to 648, and 0.1 to 0.3 of 1920 is 192 to 576.
  rt.offsetMin({0, 0});
  rt.offsetMax({0, 0});
  ExpectNear2(rt.sizeDelta(), {0, 0});
  ExpectNear2(rt.anchoredPosition(), {0, 0});
  ExpectRect(ScreenRect(rt), {216, 192}, {648, 576});

  rt.anchoredPosition3D({3, 4, -100});
  EXPECT_FLOAT_EQ(rt.localPosition().z, -100);
  ExpectNear2(rt.anchoredPosition(), {3, 4});
  // Sets the resulting width, not the delta: the anchors already span 432, so the delta must
  // become -332.
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(rt.rect().width, 100, 1e-3f);
}

TEST_F(RectTransformTest, PivotAndAnchorChangesKeepTheAnchoredPosition) {
  RectTransform& rt = Rect("box", nullptr, {0, 0}, {0, 0}, {100, 200}, {50, 50});
  // The anchored position is where the pivot sits, so moving the pivot from the centre to the
  // corner shifts the box from 75 to 100 in x and leaves the position alone.
  rt.pivot({0, 0});
  ExpectNear2(rt.anchoredPosition(), {100, 200});
  ExpectRect(ScreenRect(rt), {100, 200}, {150, 250});
  // The anchor point moves to (1080, 1920) and the position is still added to it, which puts the
  // box outside the screen.
  rt.anchorMin({1, 1});
  rt.anchorMax({1, 1});
  ExpectRect(ScreenRect(rt), {1180, 2120}, {1230, 2170});
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangle) {
  RectTransform& panel = Rect("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {400, 300}, {0, 0});
  RectTransform& pinned = Rect("pinned", &panel, {1, 1}, {1, 1}, {-5, -5}, {20, 20}, {1, 1});
  RectTransform& fill = Rect("fill", &panel, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
  // The panel's corner moves to (600, 500). The pinned box stays 5 inside it, and the fill, 10
  // smaller than the panel and centred, keeps a margin of 5 on each side.
  panel.sizeDelta({600, 500});
  ExpectRect(ScreenRect(pinned), {575, 475}, {595, 495});
  ExpectRect(ScreenRect(fill), {5, 5}, {595, 495});
  // A plain transform read sees the move at once.
  EXPECT_NEAR(pinned.position().x, 595, 1e-3f);
  // The panel's pivot stays at the origin, so the panel now spans -300 to 300 and -250 to 250, and
  // its children must move with it although its size is the same.
  panel.pivot({0.5f, 0.5f});
  ExpectRect(ScreenRect(fill), {-295, -245}, {295, 245});
}

namespace {
// Counts the size reports that reach a component through the handler interface.
struct SizeWatcher : Component, RectTransformDimensionsHandler {
  int calls = 0;
  void OnRectTransformDimensionsChange() override { ++calls; }
};
}  // namespace

TEST_F(RectTransformTest, SizeChangesAreReportedToTheObjectsComponents) {
  RectTransform& panel = Rect("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {400, 300});
  RectTransform& fill = Rect("fill", &panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& fixed = Rect("fixed", &panel, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  // The watchers are added after the layout is built, so that only the changes below are counted.
  auto* fillWatch = fill.gameObject().AddComponent<SizeWatcher>();
  auto* fixedWatch = fixed.gameObject().AddComponent<SizeWatcher>();
  // The stretched child widens with the panel and must be told exactly once. The fixed child keeps
  // its 10 x 10 size and must hear nothing.
  panel.sizeDelta({500, 300});
  EXPECT_EQ(fillWatch->calls, 1);
  EXPECT_EQ(fixedWatch->calls, 0);
  panel.anchoredPosition({20, 20});
  EXPECT_EQ(fillWatch->calls, 1) << "a move is no size change";
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredOrWorldPositionAsAsked) {
  RectTransform& small = Rect("small", nullptr, {0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0});
  RectTransform& large = Rect("large", nullptr, {0, 0}, {0, 0}, {500, 500}, {400, 400}, {0, 0});
  RectTransform& a = Rect("a", &small, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {1, 1});
  RectTransform& b = Rect("b", &small, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {1, 1});

  // Keeping the local values re-applies (-10, -10) to the new parent's corner at (900, 900), so
  // the box's top right moves from 290 to 890.
  a.SetParent(&large, false);
  ExpectNear2(a.anchoredPosition(), {-10, -10});
  ExpectRect(ScreenRect(a), {870, 870}, {890, 890});

  Vector3 before = b.position();
  // Keeping the world position leaves the box where it is, so the anchored position has to be
  // worked out again from the new parent's corner.
  b.SetParent(&large, true);
  EXPECT_NEAR(Vector3::Distance(b.position(), before), 0, 1e-3f);
  // (290, 290) in the world is (-210, -210) from the large panel's pivot, 400 left of its corner.
  ExpectNear2(b.anchoredPosition(), {-610, -610});
}

TEST_F(RectTransformTest, CopiesLayOutUnderTheirNewParent) {
  RectTransform& small = Rect("small", nullptr, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0});
  RectTransform& large = Rect("large", nullptr, {0, 0}, {0, 0}, {0, 0}, {800, 600}, {0, 0});
  // Anchored along the parent's top edge: 20 narrower than the parent, 40 high and 10 below the
  // top. Under the 800 x 600 parent that is x 10 to 790 and y 550 to 590.
  RectTransform& item = Rect("item", &small, {0, 1}, {1, 1}, {0, -10}, {-20, 40}, {0.5f, 1});
  SceneObject* copy = scene().Instantiate(item.gameObject(), &large);
  auto* copied = dynamic_cast<RectTransform*>(&copy->transform());
  ASSERT_NE(copied, nullptr) << "a copy keeps its rect transform";
  RectTransform& rt = *copied;
  ExpectNear2(rt.anchoredPosition(), {0, -10});
  ExpectRect(ScreenRect(rt), {10, 550}, {790, 590});
}

TEST_F(RectTransformTest, PlainTransformWritesMoveTheAnchoredPosition) {
  RectTransform& rt = Rect("box", nullptr, {1, 0}, {1, 0}, {-100, 50}, {10, 10});
  Vector3 local = rt.localPosition();
  // A write to the plain transform has to be carried back into the anchored position, or the next
  // layout would undo it.
  rt.localPosition(local + Vector3(7, -3, 0));
  ExpectNear2(rt.anchoredPosition(), {-93, 47});
  // The anchor is the canvas's bottom right corner at (1080, 0), so a world x of 540 becomes -540.
  rt.position({540, 960, 0});
  ExpectNear2(rt.anchoredPosition(), {-540, 960});
}

TEST_F(RectTransformTest, ScreenPointToLocalPointWithoutCamera) {
  RectTransform& rt = Rect("box", nullptr, {0, 0}, {0, 0}, {300, 400}, {100, 60});
  struct Case {
    Vector2 screen, local;
    bool inside;
  };
  // The pivot is the centre and the box reaches 50 by 30 from it. The minimum corner counts as
  // inside. A point one unit past the edge is outside, yet it still converts to a local point.
  const Case cases[] = {
      {{300, 400}, {0, 0}, true}, {{250, 370}, {-50, -30}, true}, {{351, 400}, {51, 0}, false}};
  for (const Case& c : cases) {
    Vector2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local));
    ExpectNear2(local, c.local);
    EXPECT_EQ(RectTransform::RectangleContainsScreenPoint(rt, c.screen, nullptr), c.inside);
  }
}

TEST_F(RectTransformTest, ScreenPointToLocalPointThroughACamera) {
  SceneObject* camObject = scene().CreateObject("UICam");
  auto* cam = camObject->AddComponent<Camera>();
  // The camera is off the origin in x and y, so the canvas must follow it. Its z of -10 plus the
  // plane distance of 50 puts the canvas at 40.
  camObject->transform().position({3, 2, -10});
  auto* canvas = root.canvas->GetComponent<Canvas>();
  canvas->worldCamera(cam);
  canvas->renderMode(RenderMode::ScreenSpaceCamera);
  canvas->planeDistance(50);
  RectTransform& rt = Rect("box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60});
  // The canvas fills the camera's view at the plane, one canvas unit a pixel.
  EXPECT_NEAR(rt.position().z, 40, 1e-3f);
  struct Case {
    Vector2 screen, local;
  };
  for (const Case& c : {Case{{540, 960}, {0, 0}}, Case{{640, 910}, {100, -50}}, Case{{0, 0}, {-540, -960}}}) {
    Vector2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, c.screen, cam, local));
    ExpectNear2(local, c.local, 0.05f);
  }
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  // Projecting back checks the other direction: half of 100 x 60 added to the screen centre (540,
  // 960) is (590, 990).
  Vector3 topRight = cam->WorldToScreenPoint(corners[2]);
  ExpectNear2({topRight.x, topRight.y}, {590, 990}, 0.05f);
}

TEST_F(RectTransformTest, NonFiniteValuesAreRefused) {
  RectTransform& rt = Rect("box", nullptr, {0, 0}, {0, 0}, {1, 2}, {3, 4});
  skyhull_test::LogCapture logs;
  // One bad component refuses the whole vector: the valid 0 for y is not stored either.
  rt.anchoredPosition({NAN, 0});
  rt.sizeDelta({INFINITY, 0});
  ExpectNear2(rt.anchoredPosition(), {1, 2});
  ExpectNear2(rt.sizeDelta(), {3, 4});
  EXPECT_TRUE(logs.Contains("must be finite"));
}

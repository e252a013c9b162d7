// The joystick, driven by the pointer through the event system: headings for the four
// directions, the knob on the rim, and the movable joystick's jump and reset.
#include "game/ships/joysticks_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

// Builds a joystick by hand and records what it reports: UpdateAngle fills angles and
// BeginJoysticks fills presses. A test calls Make and steps the engine once before it touches the
// pointer, because Start works out the radius from the base. Base, handle and knob share one
// anchor, so Offset can subtract anchored positions to get the knob's distance from the base's
// centre.
class JoysticksPanelTest : public skyhull_test::UIFrameworkTest {
 protected:
  // A full-screen panel holding the base (200 wide, so radius 100, centred on (540, 500)), the
  // touch tracker and the knob, all anchored at the panel's bottom-left.
  JoysticksPanel* Make(bool movable) {
    engine::RectTransform& panel = Fill("JoyPanel");
    panel.gameObject().AddComponent<engine::Image>();
    engine::Scene::BuildScope scope(scene());
    engine::RectTransform& base = Rect("Joystick", &panel, {0, 0}, {0, 0}, {540, 500}, {200, 200});
    base.gameObject().AddComponent<engine::Image>();
    engine::RectTransform& handle = Rect("Handle", &panel, {0, 0}, {0, 0}, {540, 500}, {10, 10});
    engine::RectTransform& knob = Rect("Knob", &panel, {0, 0}, {0, 0}, {540, 500}, {80, 80});
    // The knob lies over the middle of the base and is drawn after it, so if it took raycasts it
    // would catch the presses meant for the base.
    knob.gameObject().AddComponent<engine::Image>()->raycastTarget(false);
    joy = base.gameObject().AddComponent<JoysticksPanel>();
    joy->isMove = movable;
    joy->handlerbarRect = &handle;
    joy->barRect = &knob;
    joy->UpdateAngle = [this](float a) { angles.push_back(a); };
    joy->BeginJoysticks = [this](bool down) { presses.push_back(down); };
    return joy;
  }
  engine::Vector2 Offset(const engine::RectTransform& r) const {
    return r.anchoredPosition() - joy->rectTransform->anchoredPosition();
  }

  JoysticksPanel* joy = nullptr;
  std::vector<float> angles;
  std::vector<bool> presses;
};

TEST_F(JoysticksPanelTest, DragDirectionsGiveClockwiseHeadingsFromUp) {
  struct Case {
    const char* what;
    engine::Vector2 to;
    float angle, horizontal, vertical;
  };
  // Each target is 300 px from the centre, three times the radius, so the deflection is cut to 1.
  // Headings run clockwise from up, and straight up is reported as 360, not 0.
  const Case cases[] = {
      {"right", {840, 500}, 90, 1, 0},
      {"down", {540, 200}, 180, 0, -1},
      {"left", {240, 500}, 270, -1, 0},
      {"up", {540, 800}, 360, 0, 1},
  };
  Make(false);
  engine.Step();  // Start: radius and canvas ratios
  EXPECT_FLOAT_EQ(joy->radius, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the headings are cleared for each case. The presses pile up over the whole test, which
    // gives the four true and false pairs checked at the end.
    angles.clear();
    pointer.Press({540, 500});
    pointer.MoveTo(c.to, 5);
    EXPECT_NEAR(joy->Angle(), c.angle, 1e-3f);
    EXPECT_NEAR(joy->Horizontal(), c.horizontal, 1e-4f);
    EXPECT_NEAR(joy->Vertical(), c.vertical, 1e-4f);
    // Beyond the radius the knob rides the rim.
    EXPECT_NEAR(Offset(*joy->barRect).magnitude(), 100, 1e-2f);
    // Every heading of the drag points the same way, the first one included.
    ASSERT_FALSE(angles.empty());
    for (float a : angles) EXPECT_NEAR(a, c.angle, 1e-3f);
    pointer.Release();
    // Letting go must bring both axes back to zero and the knob back to the centre, or the next
    // case would start deflected.
    EXPECT_FLOAT_EQ(joy->Horizontal(), 0);
    EXPECT_FLOAT_EQ(joy->Vertical(), 0);
    skyhull_test::ExpectNear2(Offset(*joy->barRect), {0, 0});
  }
  EXPECT_EQ(presses, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(JoysticksPanelTest, InsideTheRadiusTheDeflectionIsPartial) {
  Make(false);
  engine.Step();
  pointer.Press({540, 500});
  // The offset is (30, 40), 50 px long and half the radius. Each axis is its offset over the
  // radius: 30 / 100 = 0.3 and 40 / 100 = 0.4.
  pointer.MoveTo({570, 540}, 2);  // 50 px up and to the right
  EXPECT_NEAR(joy->Horizontal(), 0.3f, 1e-4f);
  EXPECT_NEAR(joy->Vertical(), 0.4f, 1e-4f);
  // x comes first in atan2 because the heading is measured from up: about 36.87 degrees here. The
  // factor turns radians into degrees.
  EXPECT_NEAR(joy->Angle(), std::atan2(30.0f, 40.0f) * 57.29578f, 1e-3f);
  pointer.Release();
}

TEST_F(JoysticksPanelTest, MovableJoystickJumpsToTheTouchAndGoesBackOnRelease) {
  Make(true);
  engine.Step();
  skyhull_test::ExpectNear2(joy->rectTransform->anchoredPosition(), {540, 500});

  // The touch is well outside the base, which covers 440 to 640 by 400 to 600. The base moves
  // under it, and the drag to (300, 900) is then straight down, heading 180. Measured from the old
  // centre, the same point would lie up and to the left.
  pointer.Press({300, 1200});
  pointer.MoveTo({300, 900}, 5);
  EXPECT_TRUE(joy->isEnter);
  skyhull_test::ExpectNear2(joy->rectTransform->anchoredPosition(), {300, 1200});
  EXPECT_NEAR(joy->Angle(), 180, 1e-3f);
  EXPECT_NEAR(joy->Vertical(), -1, 1e-4f);
  EXPECT_EQ(presses, std::vector<bool>{true});

  pointer.Release();
  EXPECT_FALSE(joy->isEnter);
  skyhull_test::ExpectNear2(joy->rectTransform->anchoredPosition(), {540, 500});
  // The handle and the knob must return along with the base, or the next press would find the
  // parts spread over the panel.
  skyhull_test::ExpectNear2(joy->handlerbarRect->anchoredPosition(), {540, 500});
  skyhull_test::ExpectNear2(joy->barRect->anchoredPosition(), {540, 500});
  EXPECT_FLOAT_EQ(joy->Horizontal(), 0);
  EXPECT_FLOAT_EQ(joy->Vertical(), 0);
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

TEST_F(JoysticksPanelTest, ADisabledJoystickHearsNothingAndClicksAreNotDoubledOnReEnable) {
  Make(false);
  int32_t clicks = 0;
  // The callback counts into a local of this test by reference, so it must not be called after the
  // test body ends.
  joy->OnPointEnter = [&](engine::PointerEventData&) { ++clicks; };
  engine.Step();
  // Disabled after Start has run, so this covers a joystick that was already listening.
  joy->enabled(false);
  pointer.Drag({540, 500}, {840, 500}, 5);
  EXPECT_TRUE(presses.empty());
  EXPECT_FLOAT_EQ(joy->Horizontal(), 0);

  joy->enabled(true);
  pointer.Click({540, 500});
  // If enabling hooked up the pointer handler a second time, this one click would count as 2.
  EXPECT_EQ(clicks, 1);
}

}  // namespace

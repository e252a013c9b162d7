// ScrollRect: dragging the content, coasting that decays, elastic and clamped bounds, the
// normalized position, and buttons inside the content.
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask.h"
#include "ui_fixture.h"

using namespace engine;
using skyhull_test::ExpectNear2;

namespace {
class ScrollRectTest : public skyhull_test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // A 400 x 400 viewport in the middle of the screen over a 5000-high list, top aligned.
    Image* view = Box("viewport", {540, 960}, {400, 400});
    view->gameObject().AddComponent<RectMask>();
    scroll = view->gameObject().AddComponent<ScrollRect>();
    content = &Rect("content", &view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 5000}, {0.5f, 1});
    scroll->content(content);
    scroll->horizontal(false);
  }
  float ContentY() const { return content->anchoredPosition().y; }
  // A button in the list, centred `fromTop` below the content's top edge.
  Button* Item(const std::string& name, float fromTop) {
    RectTransform& rt = Rect(name, content, {0.5f, 1}, {0.5f, 1}, {0, fromTop}, {300, 100});
    rt.gameObject().AddComponent<Image>();
    return rt.gameObject().AddComponent<Button>();
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};
}  // namespace

TEST_F(ScrollRectTest, DraggingMovesTheContentWithTheFinger) {
  pointer.Press({540, 900});
  pointer.MoveTo({560, 1100}, 4);
  EXPECT_TRUE(scroll->dragging());
  // The list follows from where the drag began: the first 50-pixel step crossed the threshold.
  EXPECT_NEAR(ContentY(), 150, 1e-3f);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f) << "horizontal scrolling is off";
  pointer.Release();
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollRectTest, InertiaDecaysAtTheDecelerationRate) {
  pointer.Press({540, 800});
  pointer.MoveTo({540, 1000}, 4);
  pointer.Release();
  float v0 = scroll->velocity().y;
  ASSERT_GT(v0, 100);
  float last = v0, lastY = ContentY();
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    EXPECT_LT(scroll->velocity().y, last);
    EXPECT_GT(ContentY(), lastY) << "still coasting up";
    last = scroll->velocity().y;
    lastY = ContentY();
  }
  // One second of 60 frames: the speed left is the deceleration rate.
  EXPECT_NEAR(last / v0, scroll->decelerationRate(), 0.01f);
  engine.RunFrames(600);
  EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
  float stopped = ContentY();
  engine.RunFrames(10);
  EXPECT_FLOAT_EQ(ContentY(), stopped);
}

TEST_F(ScrollRectTest, VelocityCanBeSetAndCoastsWithoutInertiaOff) {
  scroll->velocity({300, 600});
  engine.Step();
  EXPECT_GT(ContentY(), 0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
  scroll->inertia(false);
  scroll->velocity({0, 600});
  float y = ContentY();
  engine.Step();
  EXPECT_FLOAT_EQ(ContentY(), y);
  EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, BoundsPullBackOrStopTheContent) {
  struct Case {
    ScrollRect::MovementType type;
    bool pastTopWhileDragging;
  };
  for (const Case& c : {Case{ScrollRect::MovementType::Elastic, true}, Case{ScrollRect::MovementType::Clamped, false}}) {
    scroll->movementType(c.type);
    content->anchoredPosition({0, 0});
    // Pulling down at the top drags the list past its start.
    pointer.Press({540, 1000});
    pointer.MoveTo({540, 800}, 4);
    EXPECT_EQ(ContentY() < -1, c.pastTopWhileDragging);
    EXPECT_GT(ContentY(), -200) << "never more than the finger moved";
    pointer.Release();
    engine.RunFrames(120);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
  }
}

TEST_F(ScrollRectTest, NormalizedPositionSpansTheScrollableRange) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "top";
  scroll->verticalNormalizedPosition(0);
  EXPECT_NEAR(ContentY(), 4600, 1e-2f) << "bottom";
  scroll->verticalNormalizedPosition(0.25f);
  EXPECT_NEAR(ContentY(), 3450, 1e-2f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-4f);
}

TEST_F(ScrollRectTest, ADragTakenByTheListCancelsTheButtonPress) {
  auto* button = Item("item", -100);
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  // The item sits 100 below the content's top edge, which is the viewport's top (y 1160).
  const Vector2 onItem{540, 1060};
  pointer.Click(onItem);
  EXPECT_EQ(clicks, 1);
  pointer.Press(onItem);
  pointer.MoveTo(onItem + Vector2(0, 60), 3);
  EXPECT_FALSE(button->isPointerDown()) << "the press ended when the drag began";
  pointer.Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(ContentY(), 0);
}

TEST_F(ScrollRectTest, TheViewportClipsTheContentForThePointer) {
  auto* below = Item("below view", -1000);
  int clicks = 0;
  below->onClick().AddListener([&] { ++clicks; });
  // The item lies under the viewport's bottom edge (y 760): outside the mask, it takes nothing.
  pointer.Click({540, 1160 - 1000});
  EXPECT_EQ(clicks, 0);
  // Scrolled into view, the same item takes the same tap at its new place.
  content->anchoredPosition({0, 900});
  pointer.Click({540, 1160 - 100});
  EXPECT_EQ(clicks, 1);
}

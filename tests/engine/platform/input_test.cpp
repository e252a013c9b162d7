// Input: per-frame edges, held state, the pointer, fingers and the stick's dead zone.
#include "engine/platform/input.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// Drives Input by hand, with no window or event source, and checks what one frame reports.
// BeginFrame clears the edges, deltas, scroll and text of the frame before, while held keys, the
// pointer position and fingers still down carry over. The setters called after it build up the new
// frame, so their order against BeginFrame decides what a test sees. Fingers also feed the
// pointer, and the stick is filtered before it is read.
TEST(Input, KeyHeldAcrossFramesReportsEdgesOnce) {
  Input input;
  input.BeginFrame();
  input.SetKey(Key::Space, true);
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));

  input.BeginFrame();
  input.SetKey(Key::Space, true);  // key repeat
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));

  input.BeginFrame();
  input.SetKey(Key::Space, false);
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::A));
}

TEST(Input, TapInsideOneFrameIsNotLost) {
  Input input;
  input.BeginFrame();
  input.SetKey(Key::Return, true);
  input.SetKey(Key::Return, false);
  EXPECT_TRUE(input.GetKeyDown(Key::Return));
  EXPECT_TRUE(input.GetKeyUp(Key::Return));
  EXPECT_FALSE(input.GetKey(Key::Return));

  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Return));
  EXPECT_FALSE(input.GetKeyUp(Key::Return));
}

TEST(Input, KeysOutsideTheEnumReadFalse) {
  Input input;
  // Count is one past the last real key and 250 is a cast from a plain number. Writing to such
  // keys must be ignored as well as reading them.
  for (Key key : {Key::None, Key::Count, static_cast<Key>(250)}) {
    input.SetKey(key, true);
    EXPECT_FALSE(input.GetKey(key));
    EXPECT_FALSE(input.GetKeyDown(key));
  }
}

TEST(Input, PointerDeltaSumsMovesAndStartsAtRest) {
  Input input;
  input.BeginFrame();
  input.SetPointerPosition({100, 200});  // the first position is where the pointer is, not a move
  EXPECT_EQ(input.pointerDelta(), Vector2::zero());
  input.SetPointerPosition({110, 190});
  input.SetPointerPosition({130, 195});
  // The two moves add up: (10, -10) plus (20, 5) gives (30, -5), measured from the first position
  // at (100, 200).
  EXPECT_EQ(input.pointerDelta(), Vector2(30, -5));
  EXPECT_EQ(input.pointerPosition(), Vector2(130, 195));

  input.BeginFrame();
  EXPECT_EQ(input.pointerDelta(), Vector2::zero());
  EXPECT_EQ(input.pointerPosition(), Vector2(130, 195));
}

TEST(Input, ClickInsideOneFrameReportsDownAndUp) {
  Input input;
  input.BeginFrame();
  input.SetPointerButton(true);
  input.SetPointerButton(false);
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld());

  input.BeginFrame();
  input.SetPointerButton(true);
  // The second frame start clears the down edge but keeps the button held, which separates the two
  // queries.
  input.BeginFrame();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerDown());
}

TEST(Input, ScrollAndTextLastOneFrame) {
  Input input;
  input.BeginFrame();
  input.AddScroll(1);
  input.AddScroll(-0.5f);
  input.AddText("Sky");
  input.AddText("船");
  // Scroll calls add up inside a frame, 1 - 0.5 = 0.5, and text is appended in call order.
  EXPECT_FLOAT_EQ(input.scrollDelta(), 0.5f);
  EXPECT_EQ(input.inputString(), "Sky船");

  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.scrollDelta(), 0);
  EXPECT_TRUE(input.inputString().empty());
}

TEST(Input, FirstFingerDrivesThePointer) {
  Input input;
  input.BeginFrame();
  input.SetPointerPosition({5, 5});
  input.SetTouch(7, {100, 300}, true);
  input.SetTouch(8, {400, 50}, true);  // a second finger leaves the pointer alone
  EXPECT_EQ(input.touchCount(), 2);
  // Touches are listed in the order they landed, so index 1 is the finger with id 8.
  EXPECT_EQ(input.touch(1).id, 8);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), Vector2(100, 300));
  EXPECT_EQ(input.pointerDelta(), Vector2::zero());  // landing is not a drag from the mouse

  input.BeginFrame();
  input.SetTouch(7, {120, 310}, true);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  // The finger went from (100, 300) to (120, 310). The other one got no update this frame and so
  // reads as stationary.
  EXPECT_EQ(input.touch(0).delta, Vector2(20, 10));
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.pointerDelta(), Vector2(20, 10));

  input.BeginFrame();
  input.SetTouch(7, {120, 310}, false);
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  // A lifted finger stays in the list for the frame that reports its end, and the next BeginFrame
  // drops it.
  EXPECT_EQ(input.touchCount(), 2);

  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_FALSE(input.pointerHeld());  // the remaining finger does not take over mid-gesture
  EXPECT_EQ(input.touch(5).id, 0);    // out of range reads as a default touch
}

TEST(Input, FingerCountIsCapped) {
  Input input;
  // The loop lands five fingers more than the limit, and the extra ones are dropped without
  // disturbing the count.
  for (int64_t id = 0; id < Input::kMaxTouches + 5; ++id) input.SetTouch(id, {1, 1}, true);
  EXPECT_EQ(input.touchCount(), Input::kMaxTouches);
  input.SetTouch(999, {1, 1}, false);  // lifting a finger we never saw land does nothing
  EXPECT_EQ(input.touchCount(), Input::kMaxTouches);
}

TEST(Input, StickDeadZoneRescalesTheRest) {
  struct Case {
    Vector2 raw;
    Vector2 expected;
  };
  // The expected values imply a dead zone of 0.15 on the stick's length: (0.575 - 0.15) / (1 -
  // 0.15) = 0.5. The first case has length 0.141 and falls inside it, though neither axis is zero.
  // (3, 4) has length 5 and is scaled back to (0.6, 0.8). Infinity and NaN read as a centred
  // stick, so they cannot spread into later arithmetic.
  const Case cases[] = {
      {{0.1f, -0.1f}, {0, 0}},   // inside the dead zone
      {{0.575f, 0}, {0.5f, 0}},  // halfway between the dead zone and full travel
      {{0, -1}, {0, -1}},
      {{0.6f, 0.8f}, {0.6f, 0.8f}},  // full travel on a diagonal keeps its direction
      {{3, 4}, {0.6f, 0.8f}},        // beyond full travel is clamped
      {{std::numeric_limits<float>::infinity(), 0}, {0, 0}},
      {{std::numeric_limits<float>::quiet_NaN(), 0}, {0, 0}},
  };
  Input input;
  input.SetControllerConnected(true);
  for (const Case& c : cases) {
    input.SetStick(c.raw);
    EXPECT_NEAR(input.stick().x, c.expected.x, 1e-5f) << c.raw.ToString();
    EXPECT_NEAR(input.stick().y, c.expected.y, 1e-5f) << c.raw.ToString();
  }
  // The stick is pushed to full travel first, so the zero read below can only come from the
  // disconnect.
  input.SetStick({1, 0});
  input.SetControllerConnected(false);
  EXPECT_EQ(input.stick(), Vector2::zero());
  EXPECT_FALSE(input.controllerConnected());
}

TEST(Input, ReleaseAllReportsUpsThisFrame) {
  Input input;
  input.SetKey(Key::W, true);
  input.SetTouch(1, {10, 10}, true);
  // The key and finger go down before this frame starts, so their down edges are already cleared
  // when everything is released.
  input.BeginFrame();
  // This has to follow BeginFrame, which would otherwise wipe the up edges before anyone could
  // read them.
  input.ReleaseAll();
  EXPECT_TRUE(input.GetKeyUp(Key::W));
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);

  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
  input.SetTouch(2, {50, 60}, true);  // the next finger drives the pointer again
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), Vector2(50, 60));
}

}  // namespace
}  // namespace engine

// SdlPlatform: synthetic SDL events through the pump, checked on Input and AppEvents.
#include "engine/platform/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/platform/app_events.h"
#include "engine/platform/input.h"
#include "engine/platform/virtual_controller.h"

namespace {

using engine::Key;
using engine::Vector2;

// Pushes hand-made SDL events into SDL's queue, runs one pump and reads the result from Input and
// AppEvents. Each pump starts a new input frame and then applies the queued events, so events
// pushed together land in one frame and a second pump clears their edges. Window coordinates are
// turned from SDL's top-left origin to a bottom-left one, using the size given here. The
// controller test uses a virtual pad, and the last test pumps after shutdown.
constexpr int kWidth = 400;
constexpr int kHeight = 800;

// Named after the class so the suite reads SdlPlatform.*; engine::SdlPlatform is spelled out.
class SdlPlatform : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a platform
  // that did not start.
  void SetUp() override { ASSERT_TRUE(platform.Init(false)); }

  // The height comes before the width. Swapping them would still compile, but would spoil the
  // vertical flip and the finger scaling.
  void Pump() { platform.PumpEvents(input, events, kHeight, kWidth); }

  // The event is taken by value because SDL_PushEvent wants a pointer it may write through. It
  // returns 1 when the event was queued, 0 when it was filtered out and a negative number on
  // error.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void PushType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    Push(e);
  }
  // Only the scancode is filled in and the keycode stays zero, so the tests depend on keys being
  // mapped by physical position.
  static void PushKey(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    Push(e);
  }
  static void PushWindow(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  static void PushButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
  static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }

  // GoogleTest builds a new fixture for each test, so held keys, listeners and the pause state do
  // not carry over.
  engine::SdlPlatform platform;
  engine::Input input;
  engine::AppEvents events;
};

TEST_F(SdlPlatform, KeyTappedInsideOneFrameReadsDownThenNotHeld) {
  PushKey(SDL_SCANCODE_SPACE, true);
  PushKey(SDL_SCANCODE_SPACE, false);
  Pump();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));

  Pump();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
}

TEST_F(SdlPlatform, KeyRepeatIsNotANewPress) {
  PushKey(SDL_SCANCODE_W, true);
  Pump();
  PushKey(SDL_SCANCODE_W, true, true);
  Pump();
  EXPECT_TRUE(input.GetKey(Key::W));
  EXPECT_FALSE(input.GetKeyDown(Key::W));
}

TEST_F(SdlPlatform, ScancodesMapToKeys) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  // The letters, digits and function keys are tested at the ends of their ranges. Digit 0 has its
  // own entry because SDL numbers it after 9. Two keys have two sources: keypad Enter also gives
  // Return, and the back button also gives Escape.
  const Case cases[] = {
      {SDL_SCANCODE_A, Key::A},          {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_1, Key::Digit1},     {SDL_SCANCODE_9, Key::Digit9},
      {SDL_SCANCODE_0, Key::Digit0},     {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F12, Key::F12},      {SDL_SCANCODE_UP, Key::Up},
      {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_KP_ENTER, Key::Return},
      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Escape},
      {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
      {SDL_SCANCODE_DELETE, Key::Delete}, {SDL_SCANCODE_BACKSPACE, Key::Backspace},
  };
  for (const Case& c : cases) {
    PushKey(c.code, true);
    Pump();
    EXPECT_TRUE(input.GetKeyDown(c.key)) << SDL_GetScancodeName(c.code);
    // Releasing and pumping again matters for the shared keys: a Return still held from one case
    // would show no new down edge in the next.
    PushKey(c.code, false);
    Pump();
  }
}

TEST_F(SdlPlatform, UnknownScancodesAreIgnored) {
  PushKey(SDL_SCANCODE_KP_5, true);
  // The last valid scancode checks the upper end of the range that the mapping has to cope with.
  PushKey(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES - 1), true);
  Pump();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(input.GetKey(static_cast<Key>(k)));
}

TEST_F(SdlPlatform, MouseIsFlippedToTheBottomLeft) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 30;
  motion.motion.y = 100;
  Push(motion);
  Pump();
  // The y value is measured from the bottom: 800 - 100 = 700.
  EXPECT_EQ(input.pointerPosition(), Vector2(30, 700));

  PushButton(true, 40, 800, SDL_BUTTON_RIGHT);  // only the left button is the pointer
  Pump();
  EXPECT_FALSE(input.pointerDown());

  PushButton(true, 40, 0);
  Pump();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), Vector2(40, 800));
  // The delta runs from (30, 700) to (40, 800). It also shows that the right click, at (40, 0)
  // once flipped, did not move the pointer in the frame before.
  EXPECT_EQ(input.pointerDelta(), Vector2(10, 100));

  PushButton(false, 40, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // SDL's copy of a finger
  Pump();
  EXPECT_TRUE(input.pointerHeld());
}

TEST_F(SdlPlatform, WheelAddsScrollInTheUsersDirection) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  Push(wheel);
  wheel.wheel.preciseY = 0.5f;
  // A flipped wheel reports the opposite sign, so this step is subtracted: 2 - 0.5 = 1.5.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(wheel);
  Pump();
  EXPECT_FLOAT_EQ(input.scrollDelta(), 1.5f);
}

TEST_F(SdlPlatform, FingersScaleToTheWindowAndDriveThePointer) {
  PushFinger(SDL_FINGERDOWN, 5, 0.25f, 0.75f);
  Pump();
  ASSERT_EQ(input.touchCount(), 1);
  // The fractions become 0.25 * 400 = 100 across and (1 - 0.75) * 800 = 200 up from the bottom.
  EXPECT_EQ(input.touch(0).position, Vector2(100, 200));
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), Vector2(100, 200));

  PushFinger(SDL_FINGERMOTION, 5, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 5, 0.5f, 0.5f);
  Pump();
  // The move ends at (200, 400), which is (100, 200) from the landing point. Lifting at the same
  // spot adds nothing.
  EXPECT_EQ(input.pointerDelta(), Vector2(100, 200));
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld());
}

TEST_F(SdlPlatform, TextInputReachesTheInputString) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "hé");
  Push(text);
  Pump();
  EXPECT_EQ(input.inputString(), "hé");
}

TEST_F(SdlPlatform, QuitEventsRequestQuitWithoutRaisingIt) {
  const std::vector<SDL_Event> quits = [] {
    SDL_Event quit{}, close{}, terminating{};
    quit.type = SDL_QUIT;
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    terminating.type = SDL_APP_TERMINATING;
    return std::vector<SDL_Event>{quit, close, terminating};
  }();
  for (const SDL_Event& quit : quits) {
    // A quit request stays set once made, so each event gets its own AppEvents. With a shared one,
    // the first event would make the other two pass.
    engine::AppEvents fresh;
    bool raised = false;
    fresh.OnQuit([&] { raised = true; });
    Push(quit);
    platform.PumpEvents(input, fresh, kHeight, kWidth);
    EXPECT_TRUE(fresh.quitRequested()) << quit.type;
    EXPECT_FALSE(raised);
  }
}

TEST_F(SdlPlatform, LosingTheAppPausesOnceAndLetsGoOfKeys) {
  int pauses = 0, resumes = 0;
  events.OnPause([&] { ++pauses; });
  events.OnResume([&] { ++resumes; });
  PushKey(SDL_SCANCODE_LEFT, true);
  Pump();

  // One loss can arrive as several notices, and the three here must add up to a single pause.
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushType(SDL_APP_WILLENTERBACKGROUND);
  Pump();
  EXPECT_EQ(pauses, 1);
  // No key-up event was pushed, so this edge comes from the pump letting go of the keys. Without
  // that, a key released while the app is away could stay held.
  EXPECT_TRUE(input.GetKeyUp(Key::Left));
  EXPECT_FALSE(input.GetKey(Key::Left));

  PushWindow(SDL_WINDOWEVENT_RESTORED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushType(SDL_APP_DIDENTERFOREGROUND);
  Pump();
  // The three notices of coming back are likewise folded into one resume.
  EXPECT_EQ(resumes, 1);
  EXPECT_FALSE(events.paused());
}

TEST_F(SdlPlatform, ControllerStickReadsWithYUp) {
  engine::test::VirtualController pad;
  if (!pad.attached()) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
  // The pad is opened while the pump handles its arrival, so it cannot be read before this call.
  Pump();
  ASSERT_TRUE(input.controllerConnected());
  EXPECT_TRUE(platform.controllerConnected());

  // SDL's stick axis is negative when pushed up, so the lowest value, -32768, has to read as +1.
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
  Pump();
  EXPECT_NEAR(input.stick().x, 0, 1e-5f);
  EXPECT_NEAR(input.stick().y, 1, 1e-5f);

  pad.Detach();
  Pump();
  EXPECT_FALSE(input.controllerConnected());
  // The stick was at full travel when the pad went away, so it must be reset or it would keep
  // steering.
  EXPECT_EQ(input.stick(), Vector2::zero());
}

TEST_F(SdlPlatform, PumpAfterShutdownOnlyStartsTheFrame) {
  platform.Shutdown();
  input.SetKey(Key::A, true);
  platform.PumpEvents(input, events, kHeight);
  // The cleared edge shows that a new frame did start, and the key still being held shows that
  // nothing was released.
  EXPECT_FALSE(input.GetKeyDown(Key::A));
  EXPECT_TRUE(input.GetKey(Key::A));
  EXPECT_FALSE(events.quitRequested());
}

}  // namespace

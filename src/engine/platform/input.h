// This frame's keyboard, pointer, touch and controller-stick state. The platform pump (or a test,
// or a scripted-input run) feeds it; game code reads it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector.h"

namespace engine {

enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Up, Down, Left, Right,
  Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  Minus, Equals, Backquote,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int64_t id = 0;
  Vector2 position;  // pixels from the bottom-left corner
  Vector2 delta;     // movement this frame
  TouchPhase phase = TouchPhase::Ended;
};

class Input {
 public:
  // Fingers beyond this many are ignored; no game gesture needs more.
  static constexpr int32_t kMaxTouches = 10;
  // Stick travel below this reads as rest, so a worn stick does not drift the plane.
  static constexpr float kStickDeadZone = 0.15f;

  // --- Reading -------------------------------------------------------------------------------
  bool GetKey(Key key) const;      // held
  bool GetKeyDown(Key key) const;  // went down this frame (a tap inside one frame counts)
  bool GetKeyUp(Key key) const;    // went up this frame
  // UTF-8 text typed this frame.
  const std::string& inputString() const { return text_; }

  // The pointer is the mouse or the first finger. Pixels from the bottom-left corner.
  Vector2 pointerPosition() const { return pointerPosition_; }
  Vector2 pointerDelta() const { return pointerDelta_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerUp() const { return pointerUp_; }
  // Wheel clicks this frame, positive away from the user.
  float scrollDelta() const { return scroll_; }

  // Fingers on the screen this frame, including those lifted this frame (phase Ended).
  int32_t touchCount() const { return static_cast<int32_t>(touches_.size()); }
  // An index outside [0, touchCount) yields a default Touch.
  Touch touch(int32_t index) const;

  // Left stick of the game controller, -1..1 on each axis, y up, dead zone applied.
  Vector2 stick() const { return stick_; }
  bool controllerConnected() const { return controllerConnected_; }

  // --- Feeding -------------------------------------------------------------------------------
  // Clears what belongs to one frame: downs, ups, deltas, scroll, text, lifted fingers.
  void BeginFrame();
  void SetKey(Key key, bool down);
  void SetPointerPosition(Vector2 position);
  void SetPointerButton(bool down);
  void AddScroll(float clicks);
  void AddText(std::string_view utf8);
  // A finger at `position`; down false lifts it. The first finger down while no other finger
  // drives the pointer also moves and presses the pointer.
  void SetTouch(int64_t id, Vector2 position, bool down);
  // Raw stick reading, -1..1 per axis, y up; the dead zone is applied here.
  void SetStick(Vector2 raw);
  void SetControllerConnected(bool connected);
  // Lets go of every key, the pointer and every finger, reporting the ups this frame. Used when
  // the application loses focus, since the matching releases may never arrive.
  void ReleaseAll();

 private:
  static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
  static bool Valid(Key key) { return key > Key::None && key < Key::Count; }
  void MovePointer(Vector2 position, bool jump);

  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  std::string text_;

  Vector2 pointerPosition_;
  Vector2 pointerDelta_;
  bool hasPointerPosition_ = false;
  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  float scroll_ = 0;

  std::vector<Touch> touches_;
  bool hasPointerTouch_ = false;
  int64_t pointerTouchId_ = 0;

  Vector2 stick_;
  bool controllerConnected_ = false;
};

// StickSteering: turns the controller's left stick into the notices an on-screen joystick
// gives (a press when the stick leaves rest, the heading while it is out, a release when it
// returns), so the game steers by stick through the listeners it already has for its joystick.
// The heading is degrees clockwise from screen-up in [0, 360), as the on-screen joystick reads.
class StickSteering {
 public:
  std::function<void(bool pressed)> onBegin;
  std::function<void(float angle)> onAngle;

  // Once per frame with the frame's input; raises only changes (a heading that moved by more
  // than kAngleResolution degrees, a press or a release).
  void Update(const Input& input);
  bool pressed() const { return pressed_; }

  static constexpr float kAngleResolution = 0.5f;
  // The heading of a stick deflection (x right, y up); 0 for the rest position.
  static float Heading(Vector2 stick);

 private:
  bool pressed_ = false;
  float lastAngle_ = 0;
};

}  // namespace engine

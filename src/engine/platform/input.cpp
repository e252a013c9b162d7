// Input state: per-frame edges are kept apart from held state so a press and a release inside
// one frame both stay visible until the next BeginFrame.
#include "engine/platform/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Input::GetKey(Key key) const { return Valid(key) && held_[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(Key key) const { return Valid(key) && down_[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(Key key) const { return Valid(key) && up_[static_cast<size_t>(key)]; }

Touch Input::touch(int32_t index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  text_.clear();
  pointerDelta_ = Vector2::zero();
  pointerDown_ = false;
  pointerUp_ = false;
  scroll_ = 0;
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = Vector2::zero();
  }
}

void Input::SetKey(Key key, bool down) {
  if (!Valid(key)) return;
  size_t i = static_cast<size_t>(key);
  if (down == held_[i]) return;  // key repeat, or a release we never saw pressed
  held_[i] = down;
  (down ? down_ : up_)[i] = true;
}

void Input::MovePointer(Vector2 position, bool jump) {
  // The first position ever, or a finger landing somewhere new, is a jump, not a drag.
  if (hasPointerPosition_ && !jump) pointerDelta_ += position - pointerPosition_;
  pointerPosition_ = position;
  hasPointerPosition_ = true;
}

void Input::SetPointerPosition(Vector2 position) { MovePointer(position, false); }

void Input::SetPointerButton(bool down) {
  if (down == pointerHeld_) return;
  pointerHeld_ = down;
  (down ? pointerDown_ : pointerUp_) = true;
}

void Input::AddScroll(float clicks) {
  if (std::isfinite(clicks)) scroll_ += clicks;
}

void Input::AddText(std::string_view utf8) { text_.append(utf8); }

void Input::SetTouch(int64_t id, Vector2 position, bool down) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  bool begins = down && (it == touches_.end() || it->phase == TouchPhase::Ended);
  if (begins) {
    if (it == touches_.end()) {
      if (touchCount() >= kMaxTouches) return;
      it = touches_.insert(touches_.end(), Touch{id, position, {}, TouchPhase::Began});
    } else {
      *it = Touch{id, position, {}, TouchPhase::Began};
    }
    if (!hasPointerTouch_) {
      hasPointerTouch_ = true;
      pointerTouchId_ = id;
      MovePointer(position, true);
      SetPointerButton(true);
    }
    return;
  }
  if (it == touches_.end() || it->phase == TouchPhase::Ended) return;  // a lift we never saw land

  it->delta += position - it->position;
  it->position = position;
  if (!down) {
    it->phase = TouchPhase::Ended;
  } else if (it->phase == TouchPhase::Stationary) {
    it->phase = TouchPhase::Moved;
  }
  if (hasPointerTouch_ && pointerTouchId_ == id) {
    MovePointer(position, false);
    if (!down) {
      SetPointerButton(false);
      hasPointerTouch_ = false;
    }
  }
}

void Input::SetStick(Vector2 raw) {
  float length = raw.magnitude();
  if (!std::isfinite(length) || !(length > kStickDeadZone)) {
    stick_ = Vector2::zero();
    return;
  }
  // Rescale what lies outside the dead zone to the full 0..1 so small deflections still steer.
  float scaled = (std::min(length, 1.0f) - kStickDeadZone) / (1.0f - kStickDeadZone);
  stick_ = raw * (scaled / length);
}

void Input::SetControllerConnected(bool connected) {
  controllerConnected_ = connected;
  if (!connected) stick_ = Vector2::zero();
}

void Input::ReleaseAll() {
  for (size_t i = 0; i < kKeyCount; ++i) {
    if (held_[i]) SetKey(static_cast<Key>(i), false);
  }
  SetPointerButton(false);
  hasPointerTouch_ = false;
  for (Touch& t : touches_) t.phase = TouchPhase::Ended;
}

float StickSteering::Heading(Vector2 stick) {
  const float length = stick.magnitude();
  if (!(length > 0.0f)) return 0.0f;
  // atan2(x, y) measures from up towards the right, which is the joystick's clockwise.
  float degrees = std::atan2(stick.x, stick.y) * 57.29578f;
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees >= 360.0f ? 0.0f : degrees;
}

void StickSteering::Update(const Input& input) {
  const Vector2 stick = input.stick();
  const bool out = stick.x != 0.0f || stick.y != 0.0f;
  if (!out) {
    if (pressed_) {
      pressed_ = false;
      if (onBegin) onBegin(false);
    }
    return;
  }
  const float angle = Heading(stick);
  if (!pressed_) {
    pressed_ = true;
    if (onBegin) onBegin(true);
  } else {
    const float gap = std::fabs(angle - lastAngle_);
    if (std::min(gap, 360.0f - gap) <= kAngleResolution) return;
  }
  lastAngle_ = angle;
  if (onAngle) onAngle(angle);
}

}  // namespace engine

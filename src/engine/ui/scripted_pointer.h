// ScriptedPointer: drives the one pointer by screen position for tests and scripted runs. Each
// call queues the change as platform input (applied at the start of the next frame) and steps
// the engine, so the event system sees it exactly as it would see a finger.
#pragma once

#include <cstdint>

#include "engine/core/vector.h"

namespace engine {

class Engine;

class ScriptedPointer {
 public:
  // `framesAfter`: frames stepped after each action (at least one, which applies it).
  explicit ScriptedPointer(Engine& engine, int32_t framesAfter = 1);

  // Moves to `screen` and presses there (no drag delta: the pointer lands there).
  void Press(Vector2 screen);
  // Moves to `screen` in `steps` equal moves, one frame each, then the frames after.
  void MoveTo(Vector2 screen, int32_t steps = 1);
  void Release();
  // Press and release at one point.
  void Click(Vector2 screen);
  // Press at `from`, move to `to` in `steps`, release.
  void Drag(Vector2 from, Vector2 to, int32_t steps = 5);

  Vector2 position() const { return position_; }
  bool pressed() const { return pressed_; }

 private:
  void StepFrames(int32_t frames);

  Engine& engine_;
  int32_t framesAfter_;
  Vector2 position_;
  bool pressed_ = false;
};

}  // namespace engine

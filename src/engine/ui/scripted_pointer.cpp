// Scripted pointer input through the engine's input queue.
#include "engine/ui/scripted_pointer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/input.h"

namespace engine {

ScriptedPointer::ScriptedPointer(Engine& engine, int32_t framesAfter)
    : engine_(engine), framesAfter_(std::max(framesAfter, 1)) {}

void ScriptedPointer::StepFrames(int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) engine_.Step();
}

void ScriptedPointer::Press(Vector2 screen) {
  // Moving first, in a frame of its own, keeps the press frame free of movement, like a finger
  // that lands: the jump to the press point is not a drag.
  if (!(screen == position_)) {
    engine_.QueueInput([screen](Input& in) { in.SetPointerPosition(screen); });
    StepFrames(1);
  }
  position_ = screen;
  pressed_ = true;
  engine_.QueueInput([screen](Input& in) {
    in.SetPointerPosition(screen);
    in.SetPointerButton(true);
  });
  StepFrames(framesAfter_);
}

void ScriptedPointer::MoveTo(Vector2 screen, int32_t steps) {
  steps = std::max(steps, 1);
  Vector2 from = position_;
  for (int32_t i = 1; i <= steps; ++i) {
    Vector2 p = from + (screen - from) * (static_cast<float>(i) / static_cast<float>(steps));
    engine_.QueueInput([p](Input& in) { in.SetPointerPosition(p); });
    StepFrames(i == steps ? framesAfter_ : 1);
  }
  position_ = screen;
}

void ScriptedPointer::Release() {
  pressed_ = false;
  engine_.QueueInput([](Input& in) { in.SetPointerButton(false); });
  StepFrames(framesAfter_);
}

void ScriptedPointer::Click(Vector2 screen) {
  Press(screen);
  Release();
}

void ScriptedPointer::Drag(Vector2 from, Vector2 to, int32_t steps) {
  Press(from);
  MoveTo(to, steps);
  Release();
}

}  // namespace engine

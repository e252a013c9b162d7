// Rotate and RotaSelf frame updates.
#include "framework/tween/rotate.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace {
// Turns objects by a step scaled with the frame time, so speed does not depend on frame rate;
// Rotate overwrites the rotation from its own running angle.
float FrameTime() { return engine::Engine::Get().clock().deltaTime(); }
}  // namespace

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  angle.y += 100.0f * FrameTime();
  transform().eulerAngles(angle);
}

void RotaSelf::Update() { transform().Rotate(direction * FrameTime() * speed); }

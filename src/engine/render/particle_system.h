// ParticleSystem: the settings of a particle effect, drawn as camera-facing quads by the
// world renderer, which alone simulates the particles (with its own random numbers, so a
// seeded headless run is the same with or without a window). Bursts fire when the system is
// enabled (if playOnEnable) and at every Play(); while emitting it also lays particles along
// the path its object moves.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  ParticleSystem() : Renderer(RendererKind::Particles) {}

  // Particles fired at once by a burst, and laid per world unit moved while emitting.
  int32_t burstCount = 0;
  float emitPerUnit = 0.0f;
  bool emitting = true;
  bool playOnEnable = true;
  float lifetime = 0.5f;      // seconds of game time
  float speed = 2.0f;         // start speed, world units per second
  float size = 0.15f;         // quad side in world units at birth; shrinks to endSize
  float endSize = 0.0f;
  float gravity = 0.0f;       // downward acceleration
  Color startColor = Color::white();
  Color endColor = Color::white().WithAlpha(0.0f);

  // Multiplies the colours; null: none.
  const MaterialPtr& material() const { return material_; }
  void material(MaterialPtr m) { material_ = std::move(m); }
  // As MeshRenderer::syncFrom: called before the renderer reads this component each frame.
  void syncFrom(std::function<void(ParticleSystem&)> sync) { sync_ = std::move(sync); }
  void Sync() {
    if (sync_) sync_(*this);
  }

  // A burst at the object's position on the next drawn frame.
  void Play() { ++playCount_; }
  // Drops the particles alive so far (a pooled object reappearing elsewhere).
  void Clear() { ++clearCount_; }
  uint32_t playCount() const { return playCount_; }
  uint32_t clearCount() const { return clearCount_; }

 private:
  MaterialPtr material_;
  std::function<void(ParticleSystem&)> sync_;
  uint32_t playCount_ = 0;
  uint32_t clearCount_ = 0;
};

}  // namespace engine

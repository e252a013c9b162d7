// The drawn parts of bullets and food that have no engine component: a mesh made in code with
// its material (bullet body, coin, particle quads) and a particle emitter with its start colour.
// They hold what the renderer needs and do nothing per frame.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

// A mesh made in code ("bullet", "coin", "particle") drawn with a shared material.
class CombatMeshRenderer : public engine::Component {
 public:
  CombatMeshRenderer() = default;
  explicit CombatMeshRenderer(std::string meshName) : mesh(std::move(meshName)) {}

  std::string mesh;
  const engine::MaterialPtr& material() const { return material_; }
  void material(engine::MaterialPtr value) { material_ = std::move(value); }

 private:
  engine::MaterialPtr material_;
};

// A particle emitter: the colour its particles start with, and a reset for pooled reuse.
class CombatParticleSystem : public engine::Component {
 public:
  engine::Color startColor() const { return startColor_; }
  void startColor(engine::Color value) { startColor_ = value; }
  // Drops the particles emitted so far (a pooled object reappearing elsewhere).
  void Clear() { ++clearCount_; }
  int32_t clearCount() const { return clearCount_; }

 private:
  engine::Color startColor_ = engine::Color::white();
  int32_t clearCount_ = 0;
};

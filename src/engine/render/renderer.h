// Renderer: the base of every component the world renderer draws (meshes, trails, particles,
// sprites, 3-D text). It is data only; while enabled on an active object it is enrolled in its
// engine's list of that kind, so drawing a frame never has to walk the whole scene.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

enum class RendererKind : uint8_t { Mesh, Trail, Particles, Sprite, Label };
inline constexpr int kRendererKindCount = 5;

class Renderer : public Component {
 public:
  explicit Renderer(RendererKind kind) : kind_(kind) {}
  // A copy is a new renderer: it enrols when it is enabled, not through the original's slot.
  Renderer(const Renderer& other) : Component(other), kind_(other.kind_) {}

  RendererKind rendererKind() const { return kind_; }
  // Counts the times this renderer has been enabled: a pooled effect that reappears shows as
  // a new count, which restarts what the renderer keeps for it (bursts, trail points).
  uint32_t enableCount() const { return enableCount_; }

  // The object's layer and transform, kept in the renderer from enrolment on (SceneObject
  // passes layer changes on): drawing reads these for thousands of renderers a frame without
  // a visit to each one's object. Good while enabled.
  int32_t layer() const { return layer_; }
  Transform& objectTransform() const { return *transform_; }

  // Final so that enrolment cannot be skipped by a subclass forgetting to call up.
  void OnEnable() final;
  void OnDisable() final;

  // The enabled renderers of `kind` in the current engine (none without an engine), in no
  // particular order. The pointers are good for the length of the caller's call only.
  static std::vector<Renderer*> Enrolled(RendererKind kind);
  static size_t EnrolledCount(RendererKind kind);

 private:
  friend class SceneObject;  // passes on layer changes

  RendererKind kind_;
  int32_t layer_ = 0;
  Transform* transform_ = nullptr;
  int32_t slot_ = -1;
  uint32_t enableCount_ = 0;
};

}  // namespace engine

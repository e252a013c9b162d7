// SphereCollider: a sphere around the collider's centre; the object's largest scale axis
// scales its radius, so it stays a sphere under any scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius) { this->radius(radius); }

  float radius() const { return radius_; }
  // Negative or non-finite radii read as zero (a point).
  void radius(float value);

  // radius x the largest absolute component of the lossy scale.
  float worldRadius() const;
  WorldShape ShapeIn(const ParentFrame& frame) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine

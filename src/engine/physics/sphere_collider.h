// SphereCollider: a sphere around the collider's centre; the object's largest scale axis
// scales its radius, so it stays a sphere under any scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Kind::Sphere) { extent({0.5f, 0, 0}); }
  explicit SphereCollider(float radius) : Collider(ColliderShape::Kind::Sphere) { this->radius(radius); }

  float radius() const { return localShape().extent.x; }
  // Negative or non-finite radii read as zero (a point).
  void radius(float value);

  // radius x the largest absolute component of the lossy scale.
  float worldRadius() const;
};

}  // namespace engine

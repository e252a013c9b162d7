// BoxCollider: a box of the given local size around the collider's centre; in the world it
// is an oriented box that turns and scales with its object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Kind::Box) { extent(Vector3::one()); }
  explicit BoxCollider(Vector3 size) : Collider(ColliderShape::Kind::Box) { this->size(size); }

  Vector3 size() const { return localShape().extent; }
  // Each axis reads as its absolute value; a non-finite one as zero.
  void size(Vector3 value);
};

}  // namespace engine

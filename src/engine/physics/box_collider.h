// BoxCollider: a box of the given local size around the collider's centre; in the world it
// is an oriented box that turns and scales with its object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vector3 size) { this->size(size); }

  Vector3 size() const { return size_; }
  // Each axis reads as its absolute value; a non-finite one as zero.
  void size(Vector3 value);

  WorldShape ShapeIn(const ParentFrame& frame) const override;

 private:
  Vector3 size_ = Vector3::one();
};

}  // namespace engine

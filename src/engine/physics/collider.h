// Collider: the base of the shapes an object can carry into the physics world. A collider
// takes part in contacts and queries while it is enabled and its object is active; a trigger
// reports enter, stay and exit to the components of both objects of a pair.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/vector.h"
#include "engine/physics/bounds.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Transform;

// The world frame of a collider's parent object: the exact point mapping (an affine matrix,
// skew included) with the world rotation and lossy scale. Siblings share it, so the contact
// pass walks up a fleet's host once rather than once per plane.
struct ParentFrame {
  const Transform* parent = nullptr;  // null: the scene root, an identity frame
  Vector3 column[4] = {Vector3::right(), Vector3::up(), Vector3::forward(), Vector3::zero()};
  Quaternion rotation;
  Vector3 scale = Vector3::one();

  explicit ParentFrame(const Transform* parentTransform);
  Vector3 Apply(Vector3 p) const { return column[0] * p.x + column[1] * p.y + column[2] * p.z + column[3]; }
};

// A collider's shape in its object's local space: all the contact pass needs to place it.
struct ColliderShape {
  enum class Kind : uint8_t { Sphere, Box };
  Kind kind = Kind::Sphere;
  Vector3 center;
  Vector3 extent;  // a box's size; a sphere's radius in x
};

// The shape in world space for a transform whose parent's frame is `frame`. Inline: the contact
// pass places every collider with it, every step.
inline WorldShape ShapeInFrame(const ColliderShape& shape, const Transform& t, const ParentFrame& frame) {
  Vector3 local = t.localPosition();
  // Most colliders sit at their object's origin; they skip the rotation.
  const Vector3 c = shape.center;
  if (c.x != 0 || c.y != 0 || c.z != 0) local += t.localRotation() * Vector3::Scale(t.localScale(), c);
  const Vector3 point = frame.parent ? frame.Apply(local) : local;
  const Vector3 scale = Vector3::Scale(frame.scale, t.localScale());
  if (shape.kind == ColliderShape::Kind::Sphere) {
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return WorldShape::Sphere(point, shape.extent.x * largest);
  }
  Vector3 half = Vector3::Scale(shape.extent, scale) * 0.5f;
  for (int i = 0; i < 3; ++i) half[i] = std::fabs(half[i]);
  return WorldShape::Box(point, frame.rotation * t.localRotation(), half);
}

class Collider : public Component {
 public:
  ~Collider() override;

  // Only pairs with at least one trigger report contacts; two solid colliders never do.
  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool value);
  // The shape's centre in the object's local space.
  Vector3 center() const { return shape_.center; }
  void center(Vector3 value);

  // The shape in world space as the object stands now: centre, size and rotation follow the
  // transform (lossy scale, as far as a product of scales can say it).
  WorldShape worldShape() const;
  // The same, given the frame of the object's parent (which must be the current one).
  WorldShape ShapeIn(const ParentFrame& frame) const { return ShapeInFrame(shape_, transform(), frame); }
  const ColliderShape& localShape() const { return shape_; }
  // The axis-aligned box around worldShape().
  Bounds bounds() const { return worldShape().bounds; }
  // Taking part in the physics world now (enabled, object active, not being destroyed).
  bool inWorld() const { return bookkeeping_.index >= 0; }

  // Subclasses that override these must call them: they register with the physics world.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  explicit Collider(ColliderShape::Kind kind) { shape_.kind = kind; }
  Collider(const Collider&) = default;

  // Subclasses change the extent through this, so the physics world's copy follows.
  void extent(Vector3 value);

 private:
  friend class PhysicsWorld;
  friend class SceneObject;  // tells of a layer change

  // The physics world keeps a copy of what the contact pass reads; every change goes there too.
  void Changed();

  // The world's records about this collider; a copy (an instantiated object) starts with none.
  struct Bookkeeping {
    int32_t index = -1;        // slot in the world's list, -1 while out of the world
    uint32_t ignoredPairs = 0;  // IgnoreCollision entries naming this collider
    bool warnedNotFinite = false;
    Bookkeeping() = default;
    Bookkeeping(const Bookkeeping&) {}
    Bookkeeping& operator=(const Bookkeeping&) { return *this; }
  };

  bool isTrigger_ = false;
  ColliderShape shape_;
  Bookkeeping bookkeeping_;
};

}  // namespace engine

// Collider: the base of the shapes an object can carry into the physics world. A collider
// takes part in contacts and queries while it is enabled and its object is active; a trigger
// reports enter, stay and exit to the components of both objects of a pair.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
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

class Collider : public Component {
 public:
  ~Collider() override;

  // Only pairs with at least one trigger report contacts; two solid colliders never do.
  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool value) { isTrigger_ = value; }
  // The shape's centre in the object's local space.
  Vector3 center() const { return center_; }
  void center(Vector3 value) { center_ = value; }

  // The shape in world space as the object stands now: centre, size and rotation follow the
  // transform (lossy scale, as far as a product of scales can say it).
  WorldShape worldShape() const;
  // The same, given the frame of the object's parent (which must be the current one).
  virtual WorldShape ShapeIn(const ParentFrame& frame) const = 0;
  // The axis-aligned box around worldShape().
  Bounds bounds() const { return worldShape().bounds; }
  // Taking part in the physics world now (enabled, object active, not being destroyed).
  bool inWorld() const { return bookkeeping_.index >= 0; }

  // Subclasses that override these must call them: they register with the physics world.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;

  // The collider's centre in world space, and the object's lossy scale.
  struct Pose {
    Vector3 point;
    Vector3 scale;
  };
  Pose PoseIn(const ParentFrame& frame) const;

 private:
  friend class PhysicsWorld;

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
  Vector3 center_;
  Bookkeeping bookkeeping_;
};

}  // namespace engine

// Transform: position, rotation and scale relative to the parent, with world-space views,
// the parent/child hierarchy in sibling order, and direction helpers. Left-handed, y up.
// World values are cached, and kept honest by versions rather than by marking: a local change
// bumps this transform's world version only (no walk over the descendants), and a read first
// checks the chain above it, each level comparing its parent's world version with the one its
// cache was made from. A stale value is recomputed once, with exactly the arithmetic of a walk
// up the chain. Writes cost the same however many descendants hang below; a read costs the
// depth of the chain.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  // A copy starts with the local values only: its parent and world values are its own.
  Transform(const Transform& o)
      : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

  // Transforms have a slab of their own, laid out so that the local values and hierarchy fields
  // (from localPosition_ to fresh_ below) sit on one cache line: the loops over thousands
  // of planes then read one line per transform. Derived transforms of another size go to
  // Object's slabs.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
  using Object::operator new;  // the aligned forms
  using Object::operator delete;

  // Local space.
  Vector3 localPosition() const { return localPosition_; }
  void localPosition(Vector3 p) {
    localPosition_ = p;
    Changed();
  }
  Quaternion localRotation() const { return localRotation_; }
  void localRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Changed();
  }
  Vector3 localScale() const { return localScale_; }
  void localScale(Vector3 s) {
    localScale_ = s;
    Changed();
  }
  // Both local values in one change (the rotation normalised, as localRotation does).
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    Changed();
  }
  // Both local values in one change, the rotation stored exactly as given: for a rotation read
  // from another transform (so already of unit length), where normalising again only costs.
  void SetLocalPose(Vector3 p, Quaternion unitRotation) {
    localPosition_ = p;
    localRotation_ = unitRotation;
    Changed();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void localEulerAngles(Vector3 deg) {
    localRotation_ = Quaternion::Euler(deg);
    Changed();
  }

  // World space. At the scene root world is local, and nothing is cached.
  Vector3 position() const { return parent() ? CachedPosition() : localPosition_; }
  void position(Vector3 p) {
    if (parent()) {
      PositionUnderParent(p);
    } else {
      localPosition(p);
    }
  }
  Quaternion rotation() const { return parent() ? CachedRotation() : localRotation_; }
  void rotation(Quaternion q) {
    if (parent()) {
      RotationUnderParent(q);
    } else {
      localRotation(q);
    }
  }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void eulerAngles(Vector3 deg) { rotation(Quaternion::Euler(deg)); }
  // World scale as far as a product of scales can say it (exact without skew).
  Vector3 lossyScale() const { return parent() ? CachedLossyScale() : localScale_; }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void forward(Vector3 dir) { rotation(Quaternion::LookRotation(dir)); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Matrix4x4 localToWorldMatrix() const;
  // Asks for the local values and hierarchy fields ahead of use, for loops that walk many
  // transforms lying apart in memory (they span two cache lines at most).
  void Prefetch() const {
    __builtin_prefetch(&localPosition_);
    __builtin_prefetch(&fresh_);
  }
  // Asks for the cached world matrix's line ahead of a read or a remake of it (drawing).
  void PrefetchMatrix() const {
    __builtin_prefetch(&localToWorld_, 1);
    __builtin_prefetch(reinterpret_cast<const char*>(&localToWorld_) + sizeof(Matrix4x4) - 1, 1);
  }
  // Where the hot fields begin in the object, and how many bytes they span (for the slab's
  // layout; at most one cache line).
  static size_t HotOffset();
  static size_t HotBytes();
  // Counts the local changes of this transform, so a reader can tell that it has moved (a
  // change of an ancestor is not counted here).
  uint32_t localVersion() const { return localVersion_; }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  // Directions are rotated only; vectors are rotated and scaled.
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformVector(Vector3 v) const;

  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  // Turns forward towards the target point, keeping `worldUp` as up as far as it can.
  void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const {
    if (!parentKnown_) LearnParent();
    return parent_;
  }
  // At the scene root, as far as this transform has learnt so far, without learning it now:
  // false also when not yet learnt (the caller then takes the general path).
  bool knownAtRoot() const { return parentKnown_ && parent_ == nullptr; }
  // The parent as far as learnt so far (null also when not yet learnt), for prefetching.
  Transform* knownParent() const { return parentKnown_ ? parent_ : nullptr; }
  // Moves this object under `parent` (null: to the scene root), as the last sibling. With
  // worldPositionStays the world pose is kept, otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const;
  Transform* GetChild(size_t index) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A child by name, or by a path of names separated by '/'; inactive children included.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform& other) const;
  void DetachChildren();

 private:
  // Which world values hold the current answer.
  enum Fresh : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8 };

  // A local value changed: this transform's world values are stale, and so are those of every
  // descendant, which each tell by the new world version when they are next read.
  void Changed() {
    ++localVersion_;
    ++worldVersion_;
    fresh_ = 0;
  }
  // Brings the staleness of this transform and its ancestors up to date, from the root down:
  // a parent whose world version moved on since this cache was made drops it.
  void CheckChain() const {
    Transform* par = parent();
    if (!par) return;
    par->CheckChain();
    if (par->worldVersion_ != parentVersionSeen_) {
      parentVersionSeen_ = par->worldVersion_;
      fresh_ = 0;
      ++worldVersion_;
    }
  }
  // The cached world values, the chain already checked (CheckChain) from here up.
  Quaternion CheckedRotation() const;
  Vector3 CheckedLossyScale() const;
  const Matrix4x4& CheckedMatrix() const;
  void LearnParent() const;
  Vector3 CachedPosition() const;
  Quaternion CachedRotation() const;
  Vector3 CachedLossyScale() const;
  void PositionUnderParent(Vector3 p);
  void RotationUnderParent(Quaternion q);

  // Moves the hot fields to a 16-byte boundary, so the slab can line them up with a cache line.
  [[maybe_unused]] uint64_t hot_ = 0;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();

  uint32_t localVersion_ = 0;
  // Moves on with every change of this transform's world values: its own local changes, and
  // the parent's world changes once a read has noticed them.
  mutable uint32_t worldVersion_ = 0;
  // The parent's transform, learnt on first use and kept by SetParent (the only way an
  // object changes parent once made).
  mutable Transform* parent_ = nullptr;
  // The parent's world version the cached world values were made from.
  mutable uint32_t parentVersionSeen_ = 0;
  mutable bool parentKnown_ = false;
  mutable uint8_t fresh_ = 0;
  // Right after the hot fields, so that in the slab it fills the next cache line alone: the
  // world matrix costs one line to make or read (drawing reads tens of thousands a frame).
  mutable Matrix4x4 localToWorld_;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 lossyScale_;
};

}  // namespace engine

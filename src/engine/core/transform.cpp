// Transform maths down the parent chain, and the hierarchy operations.
#include "engine/core/transform.h"

#include <cstddef>
#include <cstring>

#include "engine/core/address_sanitizer.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/slab.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
// Matrix4x4::TRS written straight into `r`, with exactly its arithmetic (Rotate's entries, each
// column times its scale): inline here, so the thousands of world matrices a frame makes read
// the local values where they lie instead of passing them through the stack.
inline void WriteTRS(Matrix4x4& r, const Vector3& t, Quaternion q, const Vector3& s) {
  if (Quaternion::Dot(q, q) != 1.0f) q = Quaternion::Normalize(q);
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[0][1] = 2 * (xy + wz) * s.x;
  r.m[0][2] = 2 * (xz - wy) * s.x;
  r.m[0][3] = 0;
  r.m[1][0] = 2 * (xy - wz) * s.y;
  r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  r.m[1][2] = 2 * (yz + wx) * s.y;
  r.m[1][3] = 0;
  r.m[2][0] = 2 * (xz + wy) * s.z;
  r.m[2][1] = 2 * (yz - wx) * s.z;
  r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  r.m[2][3] = 0;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  r.m[3][3] = 1;
}

float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
Vector3 SafeDiv(Vector3 a, Vector3 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
size_t Transform::HotOffset() { return offsetof(Transform, localPosition_); }
size_t Transform::HotBytes() { return offsetof(Transform, fresh_) + sizeof(uint8_t) - HotOffset(); }
#pragma GCC diagnostic pop

namespace {
#if defined(SKYHULL_ADDRESS_SANITIZER)
constexpr bool kUseSlab = false;  // the general heap's checks catch a transform used after free
#else
constexpr bool kUseSlab = true;
#endif

Slab& TransformSlab() {
  // Made once and never destroyed: transforms of objects freed during exit still come back.
  // Whole cache lines per block, so that every block lines its hot fields up the same way.
  // Chunks of just under 2 MiB: one huge page each.
  constexpr size_t kBlock = (sizeof(Transform) + 63) & ~size_t{63};
  // The 64 bytes held back leave room for the line offset inside the huge page. The offset
  // completes a cache line: with HotOffset() at 48 it is 16, and 16 + 48 puts the hot fields at
  // byte 64. Slab keeps only multiples of 16, so other offsets would not line up exactly.
  static Slab* slab = new Slab(kBlock, ((size_t{2} << 20) - 64) / kBlock, (64 - Transform::HotOffset() % 64) % 64);
  return *slab;
}
}  // namespace

// A derived class has another size and would not fit the slab's fixed blocks, so it goes to
// Object's allocator. operator delete must make the same test, or a block would return to the
// wrong allocator.
void* Transform::operator new(size_t size) {
  if (kUseSlab && size == sizeof(Transform)) return TransformSlab().Allocate();
  return Object::operator new(size);
}

void Transform::operator delete(void* p, size_t size) {
  if (kUseSlab && size == sizeof(Transform)) {
    TransformSlab().Free(p);
  } else {
    Object::operator delete(p, size);
  }
}

// parentKnown_ tells a root, whose null parent_ is a valid answer, from a transform that has not
// looked its parent up yet.
void Transform::LearnParent() const {
  SceneObject* p = gameObject().parent();
  parent_ = p ? &p->transform() : nullptr;
  parentKnown_ = true;
}

// Each level applies scale, then rotation, then translation; walking the chain is exact for
// any hierarchy without skew and cheaper than building matrices.
Vector3 Transform::TransformPoint(Vector3 p) const {
  // With scale 2, no rotation and position (1,0,0), the point (3,0,0) becomes (7,0,0) in the
  // parent's space.
  Vector3 q = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
  Transform* par = parent();
  return par ? par->TransformPoint(q) : q;
}

// Undoes the chain from the root downwards, and within a level in reverse order: translation,
// rotation, scale. An axis with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Transform* par = parent();
  Vector3 local = par ? par->InverseTransformPoint(p) : p;
  return SafeDiv(Quaternion::Inverse(localRotation_) * (local - localPosition_), localScale_);
}

// Like TransformPoint but without the translations; scale still changes the length.
Vector3 Transform::TransformVector(Vector3 v) const {
  Vector3 q = localRotation_ * Vector3::Scale(localScale_, v);
  Transform* par = parent();
  return par ? par->TransformVector(q) : q;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  Transform* par = parent();
  Vector3 local = par ? par->InverseTransformVector(v) : v;
  return SafeDiv(Quaternion::Inverse(localRotation_) * local, localScale_);
}

// The cached values are the very results of the walks they replace: the position is the
// parent's TransformPoint of the local one (not a product of cached frames, which would round
// differently), rotation and scale are the parent's cached ones times the local ones.
Vector3 Transform::CachedPosition() const {
  CheckChain();
  if (!(fresh_ & kPosition)) {
    worldPosition_ = parent()->TransformPoint(localPosition_);
    fresh_ |= kPosition;
  }
  return worldPosition_;
}

Quaternion Transform::CachedRotation() const {
  CheckChain();
  return CheckedRotation();
}

Quaternion Transform::CheckedRotation() const {
  Transform* par = parent();
  if (!par) return localRotation_;
  if (!(fresh_ & kRotation)) {
    worldRotation_ = par->CheckedRotation() * localRotation_;
    fresh_ |= kRotation;
  }
  return worldRotation_;
}

Vector3 Transform::CachedLossyScale() const {
  CheckChain();
  return CheckedLossyScale();
}

Vector3 Transform::CheckedLossyScale() const {
  Transform* par = parent();
  if (!par) return localScale_;
  if (!(fresh_ & kScale)) {
    lossyScale_ = Vector3::Scale(par->CheckedLossyScale(), localScale_);
    fresh_ |= kScale;
  }
  return lossyScale_;
}

void Transform::PositionUnderParent(Vector3 p) { localPosition(parent()->InverseTransformPoint(p)); }

// Solves parent * local = q for the local rotation, the reverse of CachedRotation.
void Transform::RotationUnderParent(Quaternion q) { localRotation(Quaternion::Inverse(parent()->rotation()) * q); }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  position(p);
  rotation(q);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  CheckChain();
  return CheckedMatrix();
}

const Matrix4x4& Transform::CheckedMatrix() const {
  if (fresh_ & kMatrix) return localToWorld_;
  Transform* par = parent();
  const bool identity = localPosition_.x == 0 && localPosition_.y == 0 && localPosition_.z == 0 && localRotation_.x == 0 &&
                        localRotation_.y == 0 && localRotation_.z == 0 && localRotation_.w == 1 && localScale_.x == 1 &&
                        localScale_.y == 1 && localScale_.z == 1;
  if (par && identity) {
    // The parent's matrix times the identity is the parent's matrix: a model under its holder
    // (the common case) costs no arithmetic.
    localToWorld_ = par->CheckedMatrix();
  } else if (par) {
    Matrix4x4 local;
    WriteTRS(local, localPosition_, localRotation_, localScale_);
    localToWorld_ = par->CheckedMatrix() * local;
  } else {
    WriteTRS(localToWorld_, localPosition_, localRotation_, localScale_);
  }
  fresh_ |= kMatrix;
  return localToWorld_;
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  position(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left.
    localRotation(localRotation_ * q);
  } else {
    rotation(q * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  // A spin turns by the same angle about the same axis step after step (food on the floor
  // does, every fixed step): the last turn made is kept, bit for bit the one made anew.
  struct LastTurn {
    Vector3 axis;
    float degrees;
    Quaternion q;
    bool made = false;
  };
  static thread_local LastTurn last;
  if (!last.made || std::memcmp(&last.axis, &axis, sizeof axis) != 0 ||
      std::memcmp(&last.degrees, &degrees, sizeof degrees) != 0) {
    last = {axis, degrees, Quaternion::AngleAxis(degrees, axis), true};
  }
  const Quaternion q = last.q;
  if (relativeTo == Space::Self) {
    localRotation(localRotation_ * q);
  } else {
    rotation(q * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // Swings the offset from the pivot, then turns the object by the same q: 180 degrees about y
  // around the origin takes (1,0,0) to (-1,0,0).
  position(point + q * (position() - point));
  rotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 dir = target - position();
  // The limit is on the squared length, so it means closer than 1e-6 units.
  if (dir.sqrMagnitude() < 1e-12f) return;  // looking at itself: keep the rotation
  rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  SceneObject& self = gameObject();
  if (newParent == parent()) return;
  // IsChildOf counts the transform itself, so this also refuses making an object its own parent.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Warning("\"" + self.name() + "\" cannot become a child of its own descendant \"" +
                 newParent->gameObject().name() + "\"");
    return;
  }
  // The world pose must be read before the move, while the old chain still defines it.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();
  Scene& scene = self.scene();
  SceneObject* parentObject = newParent ? &newParent->gameObject() : nullptr;
  // Still the end of the list after Detach, since the object leaves a different list from the one
  // it joins.
  size_t end = parentObject ? parentObject->childCount() : scene.rootCount();
  scene.AttachTo(scene.Detach(&self), parentObject, end);
  // The cached parent must be replaced before the world setters below, which convert through it.
  parent_ = newParent;
  parentKnown_ = true;
  // The world values of this subtree now hang from another chain.
  Changed();
  if (worldPositionStays) {
    position(pos);
    rotation(rot);
    // A world scale of 6 under a parent of 2 becomes a local 3; a zero parent axis gives 0.
    localScale(newParent ? SafeDiv(scale, newParent->lossyScale()) : scale);
  }
  // Comes last because activity callbacks can run from here, and they should see the final parent
  // and pose.
  self.RefreshHierarchy();
}

size_t Transform::childCount() const { return gameObject().childCount(); }

Transform* Transform::GetChild(size_t index) const {
  SceneObject* c = gameObject().child(index);
  return c ? &c->transform() : nullptr;
}

size_t Transform::GetSiblingIndex() const {
  auto& siblings = gameObject().scene().SiblingsOf(&gameObject());
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &gameObject()) return i;
  return 0;
}

void Transform::SetSiblingIndex(size_t index) {
  auto& siblings = gameObject().scene().SiblingsOf(&gameObject());
  size_t from = GetSiblingIndex();
  // Past-the-end indices mean last. The list holds at least this object, so the subtraction cannot
  // wrap.
  if (index >= siblings.size()) index = siblings.size() - 1;
  if (from == index) return;
  // Ownership is taken out first, so the erase removes an empty slot instead of destroying the
  // object. The index is the final one: moving A to 2 in A,B,C,D erases to B,C,D and inserts to
  // B,C,A,D.
  auto moving = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(gameObject().scene().SiblingsOf(&gameObject()).size() - 1);
}

// Each path segment matches the first direct child of that name, active or not; a missing segment
// ends the walk with null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (size_t i = 0; i < at->childCount(); ++i) {
      Transform* c = at->GetChild(i);
      if (c->gameObject().name() == name) {
        next = c;
        break;
      }
    }
    at = next;
  }
  // Still at the start only when the path was empty, which finds nothing rather than this
  // transform.
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

// Takes children from the back, each appended to the roots with its world pose kept, so A,B,C
// arrive there as C,B,A.
void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(childCount() - 1)->SetParent(nullptr, true);
}

}  // namespace engine

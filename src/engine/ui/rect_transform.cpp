// Rect transform layout: the anchor reference point and size from the parent's rectangle,
// kept current by settling on access and by parents pushing their changes to their children.
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
// Lays a rectangle out inside its parent's rectangle and maps screen points onto its plane. Reads
// and writes go through Settle, which first settles the parents up to the root, then lays the
// object out again if its parent changed, or else just notes where it now is. Setters settle
// first, change a value, then call UpdateSize, which passes a new size on to children and
// handlers. The anchored position is not stored: it is the local position minus reference_, so
// those two must change together.
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool SameBits(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// Returns true when the value has to be dropped, so a setter leaves before it touches the layout.
bool Reject(const RectTransform& t, const char* what, bool finite) {
  if (finite) return false;
  Log::Warning("rect transform \"" + t.name() + "\": " + what + " must be finite; ignored");
  return true;
}
}  // namespace

// The layout cache comes along so that a copy under a new parent still knows the reference point
// its anchored position was measured from. driver_ is left out, so a copy starts with no canvas to
// refresh.
RectTransform::RectTransform(const RectTransform& o)
    : Transform(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      size_(o.size_),
      reference_(o.reference_),
      localAtLayout_(o.localAtLayout_),
      layoutParent_(o.layoutParent_),
      layoutParentId_(o.layoutParentId_),
      parentRect_(o.parentRect_) {}

// The minimum corner is relative to the parent's pivot: a 200 by 100 parent with its pivot at 0.5,
// 0.5 gives (-100, -50).
RectTransform::Frame RectTransform::FrameOf(const RectTransform* p) {
  if (!p) return {};
  return {-Mul(p->pivot_, p->size_), p->size_};
}

// The pivot picks a point between the anchors. With anchors 0.25 and 0.75, pivot 0 and a parent
// running from -100 to 100, t is 0.25 and the reference is -50.
Vector2 RectTransform::ReferenceIn(const Frame& f) const {
  Vector2 t = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return f.min + Mul(t, f.size);
}

// The id is compared as well as the address because a new object can be allocated where a
// destroyed parent used to be. Only p is followed here, since layoutParent_ may dangle.
bool RectTransform::ParentUnchanged(const Transform* p) const {
  return p == layoutParent_ && (!p || p->id() == layoutParentId_);
}

void RectTransform::Settle() const {
  const Transform* p = parent();
  // parentRect_ belongs to the recorded parent, so it may be used only while that parent is still
  // in place. Reusing it saves a dynamic_cast at each level of the walk.
  const RectTransform* pr = ParentUnchanged(p) ? parentRect_ : dynamic_cast<const RectTransform*>(p);
  if (pr) {
    pr->Settle();
  } else if (Canvas* c = driver_.Get()) {
    c->RefreshRoot();
  }
  // The parent's settle may have laid this one out already, through ParentRectChanged.
  if (!ParentUnchanged(p)) {
    Relayout(p, pr);
  } else {
    SettleUnderSettledParent();
  }
}

void RectTransform::SettleUnderSettledParent() const {
  const Transform* p = parent();
  if (!ParentUnchanged(p)) {
    Relayout(p, dynamic_cast<const RectTransform*>(p));
    return;
  }
  // A write through the plain transform (a tween, a world-position set) moved the object:
  // that is now where it is, and what a later reparent compares against.
  Vector2 local = XY(localPosition());
  if (!SameBits(local, localAtLayout_)) localAtLayout_ = local;
}

void RectTransform::Relayout(const Transform* p, const RectTransform* pr) const {
  Vector2 local = XY(localPosition());
  // An unchanged local position means the move kept local values (or came from a copy): the
  // anchored position holds. A changed one means the world position was kept: it holds.
  bool keepAnchored = SameBits(local, localAtLayout_);
  // Must be taken before reference_ is replaced. With local 30 and reference 10 it is 20; if the
  // new reference is -50, keeping the anchored position moves local to -30, while keeping local at
  // 30 makes the anchored position read 80.
  Vector2 anchored = local - reference_;
  // Recorded before UpdateSize runs the handlers: a handler that reads this rectangle settles it
  // again and would otherwise end up back in here.
  layoutParent_ = p;
  layoutParentId_ = p ? p->id() : ObjectId{};
  parentRect_ = pr;
  Frame f = FrameOf(pr);
  reference_ = ReferenceIn(f);
  if (keepAnchored) {
    SetLocalXY(reference_ + anchored);
  } else {
    localAtLayout_ = local;
  }
  UpdateSize(f);
}

// Called by the parent once its own size_ and pivot_ are current, so nothing is settled here.
void RectTransform::ParentRectChanged(const RectTransform& parent) const {
  if (!ParentUnchanged(&parent)) {
    Relayout(&parent, &parent);
    return;
  }
  // Taken from the present local position, so a move made through the plain transform since the
  // last layout is kept as part of the anchored position.
  Vector2 anchored = XY(localPosition()) - reference_;
  Frame f = FrameOf(&parent);
  reference_ = ReferenceIn(f);
  SetLocalXY(reference_ + anchored);
  UpdateSize(f);
}

void RectTransform::UpdateSize(const Frame& f) const {
  // With anchors 0 and 1, a parent 200 wide and a size delta of -20, the width is 180.
  Vector2 size = Mul(anchorMax_ - anchorMin_, f.size) + sizeDelta_;
  // An unchanged size ends the downward pass here, as children depend only on this object's size
  // and pivot.
  if (SameBits(size, size_)) return;
  // Stored before the children are told, since they compute their frame from it. Handlers come
  // last, so they see children that are already laid out.
  size_ = size;
  NotifyChildren();
  NotifyDimensionsChanged();
}

void RectTransform::NotifyDimensionsChanged() const {
  const SceneObject& o = gameObject();
  std::vector<Ref<Component>> handlers;
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled() && dynamic_cast<RectTransformDimensionsHandler*>(c.get())) handlers.emplace_back(c.get());
  // A handler may change layouts or components: each one is looked up again before its call.
  for (const Ref<Component>& r : handlers)
    if (Component* c = r.Get(); c && c->isActiveAndEnabled())
      dynamic_cast<RectTransformDimensionsHandler*>(c)->OnRectTransformDimensionsChange();
}

// Reaches direct children only. Deeper ones follow when a child's own size changes, and otherwise
// move along with it because their positions are local.
void RectTransform::NotifyChildren() const {
  for (size_t i = 0; i < childCount(); ++i)
    if (auto* c = dynamic_cast<const RectTransform*>(GetChild(i))) c->ParentRectChanged(*this);
}

void RectTransform::SetLocalXY(Vector2 xy) const {
  Vector3 l = localPosition();
  l.x = xy.x;
  l.y = xy.y;
  // Layout caches live in const accessors; the object itself is never const (scenes own it).
  const_cast<RectTransform*>(this)->Transform::localPosition(l);
  // Kept equal to what was written, so that the next Settle or Relayout doesn't take the layout's
  // own write for a move from outside.
  localAtLayout_ = xy;
}

// The caller must read the anchored position before changing an anchor or the pivot: that read
// settles the layout and uses the old reference point. If the reference then goes from 0 to -100,
// an anchored position of 20 takes local from 20 to -80.
void RectTransform::ApplyAnchoring(Vector2 anchored) {
  Frame f = FrameOf(parentRect_);
  reference_ = ReferenceIn(f);
  SetLocalXY(reference_ + anchored);
  UpdateSize(f);
}

Vector2 RectTransform::anchoredPosition() const {
  Settle();
  return XY(localPosition()) - reference_;
}

void RectTransform::anchoredPosition(Vector2 value) {
  if (Reject(*this, "anchored position", Finite(value))) return;
  Settle();
  SetLocalXY(reference_ + value);
}

Vector3 RectTransform::anchoredPosition3D() const {
  Vector2 a = anchoredPosition();
  return {a.x, a.y, localPosition().z};
}

void RectTransform::anchoredPosition3D(Vector3 value) {
  if (Reject(*this, "anchored position", Finite(value))) return;
  Settle();
  // Writes all three axes at once. SetLocalXY would keep the old z, so localAtLayout_ is brought
  // in line by hand.
  Transform::localPosition({reference_.x + value.x, reference_.y + value.y, value.z});
  localAtLayout_ = reference_ + XY(value);
}

// The reference point does not depend on the object's own size, so the position holds and the
// rectangle grows or shrinks around its pivot.
void RectTransform::sizeDelta(Vector2 value) {
  if (Reject(*this, "size delta", Finite(value))) return;
  Settle();
  sizeDelta_ = value;
  UpdateSize(FrameOf(parentRect_));
}

void RectTransform::anchorMin(Vector2 value) {
  if (Reject(*this, "anchor", Finite(value))) return;
  Vector2 anchored = anchoredPosition();
  anchorMin_ = value;
  ApplyAnchoring(anchored);
}

void RectTransform::anchorMax(Vector2 value) {
  if (Reject(*this, "anchor", Finite(value))) return;
  Vector2 anchored = anchoredPosition();
  anchorMax_ = value;
  ApplyAnchoring(anchored);
}

// The size does not depend on the pivot, so UpdateSize finds nothing new and the children have to
// be told separately.
void RectTransform::pivot(Vector2 value) {
  if (Reject(*this, "pivot", Finite(value))) return;
  Vector2 anchored = anchoredPosition();
  pivot_ = value;
  ApplyAnchoring(anchored);
  // The children hang off the pivot, and the rectangle moved around it.
  NotifyChildren();
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. From size delta 100, pivot
// 0.5 and anchored position 0, setting -30 gives a shift of 20, an anchored position of 10 and a
// size delta of 80: the corners are then at -30 and 50.
void RectTransform::offsetMin(Vector2 value) {
  if (Reject(*this, "offset", Finite(value))) return;
  Vector2 shift = value - offsetMin();
  Vector2 anchored = anchoredPosition() + Mul(shift, Vector2::one() - pivot_);
  sizeDelta(sizeDelta_ - shift);
  anchoredPosition(anchored);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(sizeDelta_, Vector2::one() - pivot_);
}

// The mirror case: the lower-left corner stays. From the same start, setting 70 gives an anchored
// position of 10 and a size delta of 120, so the corners are at -50 and 70.
void RectTransform::offsetMax(Vector2 value) {
  if (Reject(*this, "offset", Finite(value))) return;
  Vector2 shift = value - offsetMax();
  Vector2 anchored = anchoredPosition() + Mul(shift, pivot_);
  sizeDelta(sizeDelta_ + shift);
  anchoredPosition(anchored);
}

Rect RectTransform::rect() const {
  Settle();
  return SettledRect();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) {
    Reject(*this, "size", false);
    return;
  }
  Settle();
  Frame f = FrameOf(parentRect_);
  Vector2 d = sizeDelta_;
  int i = axis == Axis::Horizontal ? 0 : 1;
  // The part of the size that comes from the anchors. If they span a parent 200 wide, asking for
  // 150 leaves a size delta of -50.
  float span = (i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y) * (i == 0 ? f.size.x : f.size.y);
  (i == 0 ? d.x : d.y) = size - span;
  sizeDelta(d);
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0};
  out[1] = {r.xMin(), r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  GetLocalCorners(out);
  // Read after the corners, because getting them settles the layout and that can still move the
  // object.
  Matrix4x4 m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

void RectTransform::Drive(Vector3 worldPosition, Quaternion worldRotation, Vector3 worldScale, Vector2 size) {
  // No full Settle here: that would ask the canvas again. A root has no rectangle above it.
  SettleUnderSettledParent();
  // Overwrites whatever anchors and pivot were set before, so they do not last on a driven root.
  anchorMin_ = anchorMax_ = pivot_ = {0.5f, 0.5f};
  sizeDelta_ = size;
  Transform::position(worldPosition);
  Transform::rotation(worldRotation);
  Transform* p = parent();
  // The local scale has to make up for the parent's: a world scale of 2 under a parent scale of 4
  // becomes 0.5. A zero parent scale gives 0 instead of infinity.
  Vector3 ps = p ? p->lossyScale() : Vector3::one();
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  localScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  Frame f = FrameOf(parentRect_);
  reference_ = ReferenceIn(f);
  localAtLayout_ = XY(localPosition());
  UpdateSize(f);
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* cam,
                                                       Vector3& world) {
  // Without a camera the canvas is in pixels: a ray from far in front of every canvas.
  Ray ray = cam ? cam->ScreenPointToRay(screen) : Ray({screen.x, screen.y, -100000.0f}, Vector3::forward());
  // Settled before the rotation and position are read, since plain transform reads do not refresh
  // the layout.
  rect.Settle();
  Vector3 normal = rect.rotation() * Vector3::back();
  Vector3 origin = rect.position();
  float facing = Vector3::Dot(ray.direction, normal);
  // A ray almost parallel to the plane would divide by nearly zero. The sign is not tested, so a
  // hit from behind the rectangle counts too.
  if (std::fabs(facing) < 1e-8f) return false;
  float distance = Vector3::Dot(origin - ray.origin, normal) / facing;
  // A negative distance means the plane lies behind the start of the ray. The hit may lie outside
  // the rectangle, as only the plane is tested.
  if (!std::isfinite(distance) || distance < 0) return false;
  world = ray.GetPoint(distance);
  return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* cam,
                                                       Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
  local = XY(rect.InverseTransformPoint(world));
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* cam) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, cam, local) && rect.rect().Contains(local);
}

}  // namespace engine

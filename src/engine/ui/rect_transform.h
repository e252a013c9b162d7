// RectTransform: the transform of UI objects. Its rectangle is placed in the parent's rectangle
// by anchors (fractions of the parent), a pivot (a fraction of itself, the object's origin), an
// anchored position (the pivot's offset from the anchors' reference point) and a size delta
// (its size beyond the span of the anchors).
//
// The transform's local position stays the one source of truth for where the object is; the
// rectangle's size and the anchors' reference point are a cache that every accessor brings up
// to date with the parent (see Settle). A parent whose rectangle changes moves its children at
// once so that their anchored positions hold, so plain transform reads stay right too.
#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector.h"
#include "engine/ui/rect.h"

namespace engine {

class Camera;
class Canvas;

// A component on a UI object that wants to hear when the object's rectangle changes size
// (content that decides whether it needs scrolling, say). Called as the layout changes.
struct RectTransformDimensionsHandler {
  virtual ~RectTransformDimensionsHandler() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() = default;
  // A copy keeps the layout values; it lays itself out again under whatever parent it gets.
  RectTransform(const RectTransform& other);

  Vector2 anchoredPosition() const;
  void anchoredPosition(Vector2 value);
  // The anchored position with the local z.
  Vector3 anchoredPosition3D() const;
  void anchoredPosition3D(Vector3 value);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(Vector2 value);
  // Changing anchors or pivot keeps the anchored position (so the rectangle may move).
  Vector2 anchorMin() const { return anchorMin_; }
  void anchorMin(Vector2 value);
  Vector2 anchorMax() const { return anchorMax_; }
  void anchorMax(Vector2 value);
  Vector2 pivot() const { return pivot_; }
  void pivot(Vector2 value);
  // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vector2 offsetMin() const;
  void offsetMin(Vector2 value);
  Vector2 offsetMax() const;
  void offsetMax(Vector2 value);

  // The rectangle in local space: the pivot sits at the origin.
  Rect rect() const;
  // Sets the size along one axis, whatever the anchors' span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Corners in the order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 out[4]) const;
  void GetWorldCorners(Vector3 out[4]) const;

  // Where the screen point (pixels from the bottom-left) falls on the rectangle's plane: the
  // ray comes from `cam`, or, without a camera (screen-space overlay), straight down the z axis
  // through the pixel. False when the ray misses the plane.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* cam,
                                                 Vector3& world);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* cam,
                                                 Vector2& local);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* cam);

  // Brings the cached layout up to date: notices a new parent (keeping the anchored position,
  // or the local one when a world-position-keeping reparent changed it), the parents' own
  // changes and the screen size at the canvas. Every accessor does this itself; it costs a
  // walk up the parents comparing ids.
  void Settle() const;

 private:
  friend class Canvas;
  friend class CanvasWalk;

  // The parent's rectangle in the parent's space, zero for a parent that has none.
  struct Frame {
    Vector2 min;
    Vector2 size;
  };
  static Frame FrameOf(const RectTransform* parent);
  Vector2 ReferenceIn(const Frame& f) const;
  bool ParentUnchanged(const Transform* p) const;
  // Settle, when the parent is known to be settled already (a walk from the top).
  void SettleUnderSettledParent() const;
  // rect() of an object already settled.
  Rect SettledRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
  void Relayout(const Transform* p, const RectTransform* pr) const;
  void ParentRectChanged(const RectTransform& parent) const;
  void UpdateSize(const Frame& f) const;
  void NotifyChildren() const;
  void NotifyDimensionsChanged() const;
  void SetLocalXY(Vector2 xy) const;
  // Keeps anchors or pivot change to `anchored` once the reference point moved.
  void ApplyAnchoring(Vector2 anchored);
  // Set by the root canvas: its size and pose come from the screen.
  void Drive(Vector3 worldPosition, Quaternion worldRotation, Vector3 worldScale, Vector2 size);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};

  // The layout cache, valid for layoutParent_ (compared, never followed unless it still is the
  // parent). The initial values are those of an object at the root.
  mutable Vector2 size_{100.0f, 100.0f};
  mutable Vector2 reference_;
  mutable Vector2 localAtLayout_;
  mutable const Transform* layoutParent_ = nullptr;
  mutable ObjectId layoutParentId_;
  mutable const RectTransform* parentRect_ = nullptr;
  Ref<Canvas> driver_;
};

}  // namespace engine

// Scroll rect dragging, coasting and elastic bounds, measured in the viewport's space (the
// content is expected to be a child of the viewport).
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/mathf.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Moves a content rectangle within a viewport by dragging, by leftover velocity and by a pull back
// to the edge. OnBeginDrag records a starting point and OnDrag places the content relative to it.
// LateUpdate springs or coasts when no drag is on, measures the velocity during one, and reports
// movement to listeners. CalculateOffset is shared by both paths and gives the correction that
// brings the content back to the view's edge. Such corrections are in viewport space but are added
// to the anchored position, so the two need the same axes and scale.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards `target` (the usual smooth-damp integration).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps omega finite when the elasticity is 0; the spring then reaches its target almost at
  // once.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

// How far a drag past the edge actually moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result stays below viewSize however far the drag goes. For 100 past the edge of a view of
  // 200, the term is 0.275 and the content moves about 43.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

// Copies the settings only: a drag in progress, the velocity, the last position and the listeners
// stay behind.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Component(o),
      content_(o.content_),
      viewport_(o.viewport_),
      horizontal_(o.horizontal_),
      vertical_(o.vertical_),
      movementType_(o.movementType_),
      elasticity_(o.elasticity_),
      inertia_(o.inertia_),
      decelerationRate_(o.decelerationRate_) {}

RectTransform* ScrollRect::content() const { return content_.Get(); }
void ScrollRect::content(RectTransform* value) { content_ = value; }

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  // Null when the object's transform is not a RectTransform, which is why callers test the result.
  return dynamic_cast<RectTransform*>(&transform());
}
void ScrollRect::viewport(RectTransform* value) { viewport_ = value; }

void ScrollRect::elasticity(float value) { elasticity_ = std::isfinite(value) ? std::max(value, 0.0f) : 0.1f; }

void ScrollRect::decelerationRate(float value) {
  // The value is the share of speed left after one second, so more than 1 would make coasting
  // accelerate.
  decelerationRate_ = std::isfinite(value) ? Mathf::Clamp01(value) : 0.135f;
}

void ScrollRect::velocity(Vector2 value) {
  // A non-finite velocity would spread into the content's position in LateUpdate.
  velocity_ = std::isfinite(value.x) && std::isfinite(value.y) ? value : Vector2::zero();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = viewport();
  if (!v) return {};
  Rect r = v->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  // Going through world space allows for scaled or rotated content: the result is the box around
  // its four corners as the view sees them.
  Matrix4x4 toView = v->worldToLocalMatrix();
  Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
  for (const Vector3& w : corners) {
    Vector3 p = toView.MultiplyPoint3x4(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view behaves as if it filled it, placed by its pivot.
  Bounds view = ViewBounds();
  Vector2 size = hi - lo, center = (lo + hi) * 0.5f, pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(view.size(), axis) - At(size, axis);
    if (excess > 0) {
      // With a view of 200 and content from 100 to 200 with pivot 1, the excess is 100 and the
      // centre goes from 150 to 100. The bounds become 0 to 200, so the content rests at the top
      // edge it is pivoted on.
      At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(view.size(), axis);
    }
  }
  return {center - size * 0.5f, center + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  Bounds view = ViewBounds(), content = ContentBounds();
  // delta is a move not made yet. With the view at 0 to 200 and content at 0 to 500, a delta of 30
  // puts the minimum at 30, and the offset is -30.
  Vector2 min = content.min + delta, max = content.max + delta;
  if (horizontal_) {
    if (min.x > view.min.x) {
      offset.x = view.min.x - min.x;
    } else if (max.x < view.max.x) {
      offset.x = view.max.x - max.x;
    }
  }
  if (vertical_) {
    if (max.y < view.max.y) {
      offset.y = view.max.y - max.y;
    } else if (min.y > view.min.y) {
      offset.y = view.min.y - min.y;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content();
  if (!c) return;
  Vector2 now = c->anchoredPosition();
  // An axis that does not scroll keeps its present position, whatever the caller computed.
  if (!horizontal_) position.x = now.x;
  if (!vertical_) position.y = now.y;
  if (position.x != now.x || position.y != now.y) c->anchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2::zero(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = viewport();
  RectTransform* c = content();
  if (!isActiveAndEnabled() || !v || !c) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressEventCamera(), local)) return;
  // Start point and start position belong together: OnDrag adds the pointer's whole travel to the
  // latter.
  pointerStartLocal_ = local;
  contentStartPosition_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = viewport();
  RectTransform* c = content();
  if (!dragging_ || !isActiveAndEnabled() || !v || !c) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressEventCamera(), local)) return;
  // Measured from the start of the drag, not from the last event, so errors do not add up, and a
  // pointer that went past the edge must come back as far before the content leaves it.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The bounds are those of the content where it is now, so the new position is passed as a
  // difference from that.
  Vector2 offset = CalculateOffset(position - c->anchoredPosition());
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    Vector2 viewSize = ViewBounds().size();
    // The offset has just put the content on the edge; this lets it out again by the damped
    // amount. For 100 past the edge of a view of 200, the offset is -100 and the content ends up
    // about 43 past it.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

// The velocity is kept, so LateUpdate can coast on from it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::zero();
  // Stops the first frame after enabling from measuring a velocity across the time spent disabled.
  hasPrevPosition_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  float dt = Engine::Get().clock().unscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2::zero());
  if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(velocity_, axis);
        // Position plus offset is the point where the content meets the edge, so the spring pulls
        // towards that, starting from the current velocity.
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity_, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, axis) = speed;
      } else if (inertia_) {
        // The power makes the slowdown independent of the frame rate: at 0.135, two steps of half
        // a second leave the same share as one full second.
        At(velocity_, axis) *= std::pow(decelerationRate_, dt);
        if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
        At(position, axis) += At(velocity_, axis) * dt;
      } else {
        At(velocity_, axis) = 0;
      }
    }
    // Coasting may have carried the position past an edge, so it is tested again before it is
    // applied.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  Vector2 now = c->anchoredPosition();
  if (dragging_ && inertia_ && dt > 0 && hasPrevPosition_) {
    Vector2 measured = (now - prevPosition_) / dt;
    // Blends towards the measured speed, so that one uneven frame does not decide the throw. A
    // frame of 0.02 seconds contributes 20 percent, one of 0.1 or more replaces the old value.
    velocity_ = velocity_ + (measured - velocity_) * Mathf::Clamp01(dt * 10);
  }
  if (!horizontal_) velocity_.x = 0;
  if (!vertical_) velocity_.y = 0;
  // The first frame counts as a move, which gives listeners a starting value.
  bool moved = !hasPrevPosition_ || now.x != prevPosition_.x || now.y != prevPosition_.y;
  // Stored before the listeners run, so if one of them moves the content, the next frame reports
  // it.
  prevPosition_ = now;
  hasPrevPosition_ = true;
  if (moved) onValueChanged_.Invoke(normalizedPosition());
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  Bounds view = ViewBounds(), content = ContentBounds();
  float hidden = At(content.size(), axis) - At(view.size(), axis);
  // With nothing hidden the division below has no meaning, so the answer is just one end or the
  // other.
  if (hidden <= 1e-4f) return At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
  // 0 means that the left or bottom edges meet, 1 the right or top ones. Content of 500 in a view
  // of 200 hides 300; with its minimum 150 below the view's, the result is 0.5.
  return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
  RectTransform* c = content();
  if (!c || !std::isfinite(value)) return;
  Bounds view = ViewBounds(), content = ContentBounds();
  float hidden = At(content.size(), axis) - At(view.size(), axis);
  // The inverse of NormalizedOnAxis: 0.5 with 300 hidden puts the content's minimum 150 below the
  // view's. The value is not clamped, so one outside 0 to 1 places the content past an edge.
  float wantedMin = At(view.min, axis) - value * hidden;
  Vector2 position = c->anchoredPosition();
  float shift = wantedMin - At(content.min, axis);
  if (std::fabs(shift) <= 0.01f) return;
  At(position, axis) += shift;
  // Written directly, not through SetContentAnchoredPosition, so an axis that is closed to
  // scrolling can still be placed from code.
  c->anchoredPosition(position);
  // Otherwise leftover coasting would carry the content away from the position just set.
  At(velocity_, axis) = 0;
}

void ScrollRect::normalizedPosition(Vector2 value) {
  SetNormalizedOnAxis(value.x, 0);
  SetNormalizedOnAxis(value.y, 1);
}

void ScrollRect::horizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
void ScrollRect::verticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

}  // namespace engine

// ScrollRect: drags its content inside a viewport, horizontally and/or vertically, and lets it
// coast on release with a velocity that decays by `decelerationRate` per second. Elastic
// movement pulls content dragged past its bounds back; clamped movement stops it at them.
// The normalized position is 0..1 across the scrollable range (0 is left / bottom).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() = default;
  ScrollRect(const ScrollRect& o);

  RectTransform* content() const;
  void content(RectTransform* value);
  // The visible area; this object's own rectangle while unset.
  RectTransform* viewport() const;
  void viewport(RectTransform* value);
  bool horizontal() const { return horizontal_; }
  void horizontal(bool value) { horizontal_ = value; }
  bool vertical() const { return vertical_; }
  void vertical(bool value) { vertical_ = value; }
  MovementType movementType() const { return movementType_; }
  void movementType(MovementType value) { movementType_ = value; }
  // Seconds the elastic pull takes to settle, roughly.
  float elasticity() const { return elasticity_; }
  void elasticity(float value);
  bool inertia() const { return inertia_; }
  void inertia(bool value) { inertia_ = value; }
  // The fraction of the speed left after one second of coasting, in [0, 1].
  float decelerationRate() const { return decelerationRate_; }
  void decelerationRate(float value);

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void velocity(Vector2 value);
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void normalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void horizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void verticalNormalizedPosition(float value);

  // Reports the content's new normalized position whenever it moves.
  UIEvent<Vector2>& onValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content (moved by `delta`) sits outside the view, per enabled axis.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedOnAxis(float value, int axis);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 prevPosition_;
  bool hasPrevPosition_ = false;
  UIEvent<Vector2> onValueChanged_;
};

}  // namespace engine

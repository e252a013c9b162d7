// JoysticksPanel: the on-screen joystick of the play screen. A finger drag becomes a heading
// (clockwise degrees of the drag direction from screen-up), a stick deflection (each axis
// -1..1) and press/release notices, handed to the owner through delegates. A movable joystick
// listens on its parent panel and jumps to where the finger touches it; a fixed one listens on
// itself. Touches arrive through pointer relays. The owner puts the notices on the bus:
//
//   joy->UpdateAngle = [](float a) { EventDispatch::Dispatch<float>(EventConst::UpdateJoySticksAngel, a); };
//   joy->BeginJoysticks = [](bool b) { EventDispatch::Dispatch<bool>(EventConst::UpdateJoySticksBegin, b); };
//
// Template layout: the base (this object), the touch tracker (`handlerbarRect`) and the knob
// (`barRect`) are siblings with the same anchors and pivot, anchored at the bottom-left corner
// of a parent that fills the canvas, so that an anchored position is a canvas position. The
// knob is no raycast target (it would take the touches meant for the base).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"

namespace engine {
class PointerEventData;
class RectTransform;
}  // namespace engine
class PointerRelay;

class JoysticksPanel : public engine::Component {
 public:
  bool isMove = false;  // movable: listen on the parent panel and jump to the touch
  engine::Vector3 oldPos;  // the base's anchored position at start, restored after a drag when movable
  float Horizontal() const { return horizontal_; }
  float Vertical() const { return vertical_; }
  // Degrees clockwise from screen-up, in [0, 360].
  float Angle() const { return angle_; }
  bool isEnter = false;  // a drag on the parent panel is in progress
  engine::Ref<engine::RectTransform> handlerbarRect;  // follows the finger
  engine::Ref<engine::RectTransform> barRect;         // the knob, kept within radius of the base
  engine::Ref<engine::RectTransform> rectTransform;   // the base; this object's own when unset
  float radius = 0;                                   // half the base's width
  std::function<void(bool)> BeginJoysticks;           // press (true) and release (false)
  std::function<void(float)> UpdateHorizontal;
  std::function<void(float)> UpdateVertical;
  std::function<void(float)> UpdateAngle;
  std::function<void(engine::PointerEventData&)> OnPointEnter;  // a click on the joystick
  engine::Ref<engine::RectTransform> canvasRect;                 // "Canvas"
  float yScreenHRadio = 1;  // canvas height / screen pixel height
  float xSreenWRadio = 1;   // canvas width / screen pixel width

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Puts `target` at the pointer (screen pixels from the bottom-left) in canvas units.
  void TransfomToUguiPos(engine::RectTransform* target, engine::Vector2 pointer) const;

  // Relay handlers.
  void OnParentPanelPointEnter(engine::PointerEventData& eventData);
  void OnBeginDragEvent(engine::PointerEventData& eventData);
  void OnDrag(engine::PointerEventData& eventData);
  void OnEndDrag(engine::PointerEventData& eventData);
  void OnOnPointerClick(engine::PointerEventData& eventData);

 private:
  // The relay this joystick listens on: the parent panel's when movable, else its own.
  PointerRelay* Relay();
  void Subscribe(PointerRelay& relay);
  void Unsubscribe(PointerRelay& relay);

  float horizontal_ = 0;
  float vertical_ = 0;
  float angle_ = 0;
  engine::Ref<PointerRelay> relay_;
};

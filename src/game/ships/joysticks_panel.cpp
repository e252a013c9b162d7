// JoysticksPanel: relays in, heading and deflection out.
#include "game/ships/joysticks_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "ui/framework/pointer_relay.h"

namespace {
constexpr float kDegToRad = 0.017453292f;

// Local positions are measured in the parent's space, so differences between them only make sense
// for siblings such as the base, the tracker and the knob.
engine::Vector2 Local2(const engine::RectTransform& r) {
  const engine::Vector3 p = r.localPosition();
  return {p.x, p.y};
}
}  // namespace

// A rect assigned beforehand is kept. The cast gives null on a plain Transform, which is why later
// code checks the base before using it.
void JoysticksPanel::Awake() {
  if (!rectTransform) rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
}

void JoysticksPanel::Start() {
  engine::RectTransform* base = rectTransform.Get();
  if (base) {
    // Half the base's width is the knob's full reach, and the position stored next is where a
    // movable joystick returns after a drag.
    radius = base->rect().width * 0.5f;
    oldPos = base->anchoredPosition3D();
  }
  engine::Engine& e = engine::Engine::Get();
  if (engine::SceneObject* canvas = e.scene().Find("Canvas"))
    canvasRect = dynamic_cast<engine::RectTransform*>(&canvas->transform());
  // Without a main camera the pointer still lives on the whole screen.
  float pixelsW = static_cast<float>(e.screenWidth()), pixelsH = static_cast<float>(e.screenHeight());
  if (engine::Camera* cam = engine::Camera::main()) {
    pixelsW = static_cast<float>(cam->pixelWidth());
    pixelsH = static_cast<float>(cam->pixelHeight());
  }
  // Canvas units per screen pixel: a canvas 1920 wide on 960 pixels gives 2, so a pointer at x =
  // 100 lands at 200. Without a canvas or a positive pixel size the ratios keep their earlier
  // values, and nothing is divided by zero.
  if (engine::RectTransform* canvas = canvasRect.Get(); canvas && pixelsW > 0 && pixelsH > 0) {
    xSreenWRadio = canvas->rect().width / pixelsW;
    yScreenHRadio = canvas->rect().height / pixelsH;
  }
}

// A fixed joystick listens on its own object. A movable one listens on its parent panel, so a drag
// can begin anywhere on that panel and bring the joystick there.
PointerRelay* JoysticksPanel::Relay() {
  if (!isMove) return PointerRelay::Add(&gameObject());
  if (engine::SceneObject* panel = gameObject().parent()) return PointerRelay::Add(panel);
  engine::Log::Warning("JoysticksPanel: a movable joystick without a parent panel listens on itself");
  return PointerRelay::Add(&gameObject());
}

void JoysticksPanel::OnEnable() {
  PointerRelay* relay = Relay();
  // Kept so that OnDisable unsubscribes from this same relay, even if isMove or the parent has
  // changed in between.
  relay_ = relay;
  Subscribe(*relay);
}

void JoysticksPanel::OnDisable() {
  if (PointerRelay* relay = relay_.Get()) Unsubscribe(*relay);
  relay_ = nullptr;
}

void JoysticksPanel::Subscribe(PointerRelay& relay) {
  using H = PointerRelay::Handler;
  relay.OnPointerClickEvent += H(this, &JoysticksPanel::OnOnPointerClick);
  relay.OnBeginDragEvent +=
      isMove ? H(this, &JoysticksPanel::OnParentPanelPointEnter) : H(this, &JoysticksPanel::OnBeginDragEvent);
  relay.OnDragEvent += H(this, &JoysticksPanel::OnDrag);
  relay.OnEndDragEvent += H(this, &JoysticksPanel::OnEndDrag);
}

void JoysticksPanel::Unsubscribe(PointerRelay& relay) {
  using H = PointerRelay::Handler;
  // The click handler goes too: otherwise every enable would add one more.
  relay.OnPointerClickEvent -= H(this, &JoysticksPanel::OnOnPointerClick);
  // Both begin handlers are removed, whichever was added, because isMove may have changed since
  // Subscribe.
  relay.OnBeginDragEvent -= H(this, &JoysticksPanel::OnParentPanelPointEnter);
  relay.OnBeginDragEvent -= H(this, &JoysticksPanel::OnBeginDragEvent);
  relay.OnDragEvent -= H(this, &JoysticksPanel::OnDrag);
  relay.OnEndDragEvent -= H(this, &JoysticksPanel::OnEndDrag);
}

void JoysticksPanel::TransfomToUguiPos(engine::RectTransform* target, engine::Vector2 pointer) const {
  if (target) target->anchoredPosition({pointer.x * xSreenWRadio, pointer.y * yScreenHRadio});
}

void JoysticksPanel::OnParentPanelPointEnter(engine::PointerEventData& eventData) {
  engine::RectTransform* base = rectTransform.Get();
  // The drag begins some pixels after the touch: the base goes where the finger landed, and
  // the tracker and knob with it, so the first heading comes from the finger's own path.
  TransfomToUguiPos(base, eventData.pressPosition);
  if (base) {
    if (engine::RectTransform* handle = handlerbarRect.Get()) handle->anchoredPosition(base->anchoredPosition());
    if (engine::RectTransform* knob = barRect.Get()) knob->anchoredPosition(base->anchoredPosition());
  }
  if (BeginJoysticks) BeginJoysticks(true);
  isEnter = true;
}

// A fixed joystick stays where it is, so the start of a drag is only reported.
void JoysticksPanel::OnBeginDragEvent(engine::PointerEventData&) {
  if (BeginJoysticks) BeginJoysticks(true);
}

// The tracker follows the finger without limit, while the knob shows the heading and stays within
// the radius. All three rects are needed; without one of them nothing moves and no callback fires.
void JoysticksPanel::OnDrag(engine::PointerEventData& eventData) {
  engine::RectTransform* base = rectTransform.Get();
  engine::RectTransform* handle = handlerbarRect.Get();
  engine::RectTransform* knob = barRect.Get();
  if (!base || !handle || !knob) return;

  // The heading follows the tracker's position before this event moves it.
  engine::Vector2 dir = Local2(*handle) - Local2(*base);
  if (dir.sqrMagnitude() < 1e-6f) {
    // The tracker still rests on the base (the drag's first event): the finger tells the way.
    dir = engine::Vector2{eventData.position.x * xSreenWRadio, eventData.position.y * yScreenHRadio} -
          base->anchoredPosition();
  }
  dir = dir.normalized();
  // Angle is unsigned, from 0 to 180 degrees, so left and right look alike here; the sign of dir.x
  // separates them below.
  const float a = engine::Vector2::Angle(dir, engine::Vector2::up());

  TransfomToUguiPos(handle, eventData.position);
  // Measured after the tracker has moved, so the length belongs to the new finger position while
  // the heading belongs to the previous one. With a radius of 100, a finger 150 away counts as
  // 100.
  const float dist = std::min(engine::Vector2::Distance(handle->anchoredPosition(), base->anchoredPosition()), radius);
  // Clockwise from up: right is 90, down 180, left 270. Straight up has dir.x = 0 and takes the
  // second branch, so it reads 360 and not 0.
  angle_ = dir.x > 0 ? a : 360.0f - a;

  const float rad = angle_ * kDegToRad;
  // Since the angle runs clockwise from up, sine gives x and cosine gives y: 90 degrees at
  // distance 50 puts the knob at (50, 0) from the base.
  knob->anchoredPosition(base->anchoredPosition() + engine::Vector2{dist * std::sin(rad), dist * std::cos(rad)});
  const engine::Vector2 deflection = Local2(*knob) - Local2(*base);
  horizontal_ = radius > 0 ? deflection.x / radius : 0.0f;
  vertical_ = radius > 0 ? deflection.y / radius : 0.0f;

  // The angle and both deflections are stored before the first callback, so a listener that reads
  // the panel sees values from the same event.
  if (UpdateAngle) UpdateAngle(angle_);
  if (UpdateVertical) UpdateVertical(vertical_);
  if (UpdateHorizontal) UpdateHorizontal(horizontal_);
}

// Zeroes the deflection but leaves angle_ alone and does not call UpdateAngle, so the last heading
// stands after release.
void JoysticksPanel::OnEndDrag(engine::PointerEventData&) {
  engine::RectTransform* base = rectTransform.Get();
  engine::RectTransform* handle = handlerbarRect.Get();
  engine::RectTransform* knob = barRect.Get();
  // Back onto the base: the tracker and the knob are its siblings, so "centred" is its position.
  if (base) {
    if (handle) handle->anchoredPosition3D(base->anchoredPosition3D());
    if (knob) knob->anchoredPosition3D(base->anchoredPosition3D());
  }
  horizontal_ = 0;
  vertical_ = 0;
  // A movable joystick goes home to the position stored in Start, which replaces the centring done
  // above.
  if (isMove) {
    if (base) base->anchoredPosition3D(oldPos);
    if (handle) handle->anchoredPosition3D(oldPos);
    if (knob) knob->anchoredPosition3D(oldPos);
  }
  isEnter = false;
  // Listeners get the zero deflection first and the end of the drag last.
  if (UpdateVertical) UpdateVertical(0);
  if (UpdateHorizontal) UpdateHorizontal(0);
  if (BeginJoysticks) BeginJoysticks(false);
}

void JoysticksPanel::OnOnPointerClick(engine::PointerEventData& eventData) {
  if (OnPointEnter) OnPointEnter(eventData);
}

// UIPressBtnAnimation: relay subscription, press offset and release action.
#include "ui/screens/ui_shop_press_btn_animation.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/audio_cues.h"
#include "ui/framework/pointer_relay.h"

namespace {

// Gives an ordinary button a pressed look and a release action by listening to the PointerRelay on
// its target graphic. Awake finds the button and records where the listed rects rest, OnEnable
// subscribes the two pointer handlers, and OnDisable takes them off again. The handlers do nothing
// while the button cannot be interacted with.
PointerRelay* RelayOf(engine::Button* button, bool add) {
  if (button == nullptr) return nullptr;
  engine::Graphic* target = button->targetGraphic();
  if (target == nullptr) return nullptr;
  // Only subscribing asks for a relay to be added; unsubscribing just looks for one, so disabling
  // never creates a component.
  if (add) return PointerRelay::Add(&target->gameObject());
  return target->gameObject().GetComponent<PointerRelay>();
}

}  // namespace

void UIPressBtnAnimation::Awake() {
  // OnEnable reaches the relay through this reference, so it has to be filled first.
  button = gameObject().GetComponent<engine::Button>();
  orginVector3s.clear();
  for (const auto& ref : rectTransforms) {
    engine::RectTransform* rt = ref.Get();
    orginVector3s.push_back(rt ? rt->anchoredPosition() : engine::Vector2{});
  }
}

void UIPressBtnAnimation::OnEnable() {
  if (PointerRelay* relay = RelayOf(button.Get(), true)) {
    relay->OnPointerDownEvent += PointerRelay::Handler(this, &UIPressBtnAnimation::OnPointerDown);
    relay->OnPointerEventUpEvent += PointerRelay::Handler(this, &UIPressBtnAnimation::OnPointerUp);
  }
}

void UIPressBtnAnimation::OnDisable() {
  if (PointerRelay* relay = RelayOf(button.Get(), false)) {
    // Removal builds the handler anew, so the object and method must match the pair given in
    // OnEnable.
    relay->OnPointerDownEvent -= PointerRelay::Handler(this, &UIPressBtnAnimation::OnPointerDown);
    relay->OnPointerEventUpEvent -= PointerRelay::Handler(this, &UIPressBtnAnimation::OnPointerUp);
  }
}

bool UIPressBtnAnimation::Interactable() const {
  engine::Button* b = button.Get();
  return b != nullptr && b->IsInteractable();
}

void UIPressBtnAnimation::OnPointerDown(engine::PointerEventData&) {
  if (!Interactable()) return;
  for (size_t i = 0; i < rectTransforms.size() && i < orginVector3s.size(); ++i)
    if (engine::RectTransform* rt = rectTransforms[i].Get())
      rt->anchoredPosition(orginVector3s[i] + engine::Vector2{0.0f, yOffset});
}

void UIPressBtnAnimation::OnPointerUp(engine::PointerEventData&) {
  if (!Interactable()) return;
  for (size_t i = 0; i < rectTransforms.size() && i < orginVector3s.size(); ++i)
    if (engine::RectTransform* rt = rectTransforms[i].Get()) rt->anchoredPosition(orginVector3s[i]);
  // Called through a copy, so the action may replace OnPointUp while it runs. With none set, the
  // rects still spring back but no click sounds.
  if (std::function<void()> up = OnPointUp) {
    // The release is this button's press: it sounds like every other button's click.
    PlayCue(AudioCues::Cue::Button);
    up();
  }
}

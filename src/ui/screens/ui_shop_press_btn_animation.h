// UIPressBtnAnimation: the pressed look of an ordinary button (the hall's start button, the
// picker cards' use button). It follows the touches on the button's target graphic through a
// PointerRelay: the listed rects sink by yOffset while pressed, spring back on release, and the
// release calls OnPointUp.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

class UIPressBtnAnimation : public engine::Component {
 public:
  UIPressBtnAnimation() = default;
  // A copy keeps the settings; the release action belongs to whoever sets it on the copy.
  UIPressBtnAnimation(const UIPressBtnAnimation& other)
      : engine::Component(other), rectTransforms(other.rectTransforms), yOffset(other.yOffset) {}

  engine::Ref<engine::Button> button;                              // the button on this object
  std::vector<engine::Ref<engine::RectTransform>> rectTransforms;  // move while pressed
  float yOffset = -12.0f;
  std::function<void()> OnPointUp;  // may be empty

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnPointerDown(engine::PointerEventData& e);
  void OnPointerUp(engine::PointerEventData& e);

 private:
  bool Interactable() const;

  std::vector<engine::Vector2> orginVector3s;
};

// UISkillBuyButton: the clickable part of a shop upgrade button. While pressed its face (the
// rects listed) sinks by yOffset; on release it springs back, buys through Act and gives a
// light haptic pulse.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/ui/selectable.h"

namespace engine {
class RectTransform;
}

class UISkillBuyButton : public engine::Selectable {
 public:
  UISkillBuyButton() = default;
  // A copy keeps the settings; the buy action belongs to the button that sets it.
  UISkillBuyButton(const UISkillBuyButton& other)
      : engine::Selectable(other), rectTransforms(other.rectTransforms), yOffset(other.yOffset) {}

  std::function<void()> Act;                                       // set by the upgrade button
  std::vector<engine::Ref<engine::RectTransform>> rectTransforms;  // move while pressed
  float yOffset = -12.0f;                                          // how far they move while pressed

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  // The release of a press that began here, wherever the finger is lifted.
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  std::vector<engine::Vector2> orginVector3s;
};

// UISkillBuyButton: press offset, release action and haptic pulse.
#include "ui/screens/ui_shop_buy_button.h"

#include "engine/ui/rect_transform.h"
#include "game/flow/game_main.h"
#include "ui/screens/screen_game.h"

// Moves a button's face with the press and runs its action on release. Awake records the resting
// position of each listed rect, and both pointer handlers place the rects from those records, so
// repeated presses cannot add up to a drift.
void UISkillBuyButton::Awake() {
  engine::Selectable::Awake();
  orginVector3s.clear();
  for (const auto& ref : rectTransforms) {
    engine::RectTransform* rt = ref.Get();
    // A dead reference still gets an entry, so that index i means the same rect in both lists.
    orginVector3s.push_back(rt ? rt->anchoredPosition() : engine::Vector2{});
  }
}

void UISkillBuyButton::OnPointerDown(engine::PointerEventData& e) {
  engine::Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  for (size_t i = 0; i < rectTransforms.size() && i < orginVector3s.size(); ++i)
    if (engine::RectTransform* rt = rectTransforms[i].Get())
      rt->anchoredPosition(orginVector3s[i] + engine::Vector2{0.0f, yOffset});
}

void UISkillBuyButton::OnPointerUp(engine::PointerEventData& e) {
  engine::Selectable::OnPointerUp(e);
  if (!IsInteractable()) return;
  for (size_t i = 0; i < rectTransforms.size() && i < orginVector3s.size(); ++i)
    if (engine::RectTransform* rt = rectTransforms[i].Get()) rt->anchoredPosition(orginVector3s[i]);
  // Copied first: buying may refresh the button, which may set a new action.
  if (std::function<void()> act = Act) act();
  // Follows the action and does not depend on it: a button with no Act set still pulses.
  if (GameMain* main = ScreenGame(*this)) main->Haptic();
}

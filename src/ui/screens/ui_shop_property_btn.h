// UIPropertyBtnBase: one shop upgrade button of the hall. It shows the upgrade's level and the
// price of the next one, greys itself out when the player cannot pay, reads "Max" at the last
// level, and buys the next level when its buy button is released.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/data/shop_skill_config.h"

namespace engine {
class GrayscaleEffect;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class UISkillBuyButton;

class UIPropertyBtnBase : public engine::Component {
 public:
  UIPropertyBtnBase() = default;
  UIPropertyBtnBase(const UIPropertyBtnBase&) = default;

  ::ShopSkillType ShopSkillType = ::ShopSkillType::SkillAttackRange;  // which upgrade it sells
  engine::Ref<UISkillBuyButton> buyBtn;
  engine::Ref<engine::Text> texGold;                            // the price, or "Max"
  engine::Ref<engine::Text> texValue;                           // "Level " and the level number
  std::vector<engine::Ref<engine::GrayscaleEffect>> uIEffects;  // on while greyed out
  engine::Ref<engine::SceneObject> uiUpGrapImage;               // "can buy" marker

  // Refreshes from the stored level of this button's upgrade. The hall calls it at its first frame.
  void Init();
  // Shows `property` (the current level's entry) at level index `index`.
  void UpdateUI(const ShopSkillConfig::SkillProperty& property, int32_t index);
  // Buys the next level when the player can pay.
  void OnBuy();

  void OnEnable() override;
  void OnDisable() override;

  // The price shown and charged: the current entry's goldValue.
  int64_t price() const { return property.goldValue; }

 private:
  void OnUpdateGold(int64_t gold);
  void SetGray(bool isGray);

  ShopSkillConfig::SkillProperty property;
};

// An upgrade button for the hall, 300 x 380 (the card fills the lower 310): a card (the buy button, "BuyBtn") with the title,
// the level and the price on a coin. The object is named `name`.
UIPropertyBtnBase* BuildPropertyBtn(engine::Transform* parent, const std::string& name, ::ShopSkillType type,
                                    const std::string& title);

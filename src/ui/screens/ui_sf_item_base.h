// UISFItemBase: what the skin and map cards of the pickers share. A card shows one table
// entry: its picture, and either its unlock level (locked, greyed out), a "USE" button
// (unlocked) or "SELECTED" (in use). It unlocks itself when shown once the player's
// experience level has reached the entry's unlock level. The concrete cards say which table,
// which stored selection and what using the entry does.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"
#include "ui/framework/ui_scroll_flow_item.h"

namespace engine {
class GrayscaleEffect;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class UIPressBtnAnimation;

class UISFItemBase : public OrvBasic::UI::UIScrollFlowItem {
 public:
  // The same values for skins (UISkinStatus) and maps (UIMapStatus).
  enum class Status : int32_t { Unlocked = 0, Locking = 1, Used = 2 };

  UISFItemBase() = default;
  UISFItemBase(const UISFItemBase&) = default;

  Status uIMapStatus = Status::Locking;
  std::vector<engine::SpritePtr> sprites;  // 0: the "USE" button, 2: the "SELECTED" one
  engine::Ref<UIPressBtnAnimation> UsedBtn;
  engine::Ref<engine::Image> shopImage;
  engine::Ref<engine::Text> btnTex;
  engine::Ref<engine::Text> levelInfoTex;
  engine::Ref<engine::Image> loackImage;
  std::vector<engine::Ref<engine::GrayscaleEffect>> UIEffects;
  int32_t index = 0;  // the entry's row in its table
  engine::Color colorGray{0.45f, 0.45f, 0.45f, 1.0f};

  // Works out the status (unlocking the entry when its level is reached) and shows it.
  void UpdateBtnStatus();
  void SetGray(bool isActive);

 protected:
  // Shows the entry's picture, remembers the picture's colour and wires the use button.
  void InitView(engine::SpritePtr picture, int32_t cardIndex);
  // The stored selection of the card's table.
  virtual int32_t SelectedIndex() const = 0;
  virtual bool IsUnLock() const = 0;
  virtual void UnLock() = 0;
  // The unlock level of the table entry at the card's index (-1 when there is none).
  virtual int32_t UnlockLevelAtIndex() const = 0;
  // What using the entry does once it is known not to be selected yet.
  virtual void Use() = 0;

 private:
  // The use button's release: only an unlocked card reacts.
  void OnUse();
  void ShowButton(bool interactable, size_t spriteEntry, const char* label);

  engine::Color colorWhite = engine::Color::white();
};

// The shared layout of a card, 460 x 700: frame, picture, lock, unlock text and the use
// button ("UsedBtn"), on `card`, an object that already has the card component.
void BuildCardView(UISFItemBase& card);

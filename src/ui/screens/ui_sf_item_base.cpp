// UISFItemBase: card status, grey-out, the use action's common part, and the card layout.
#include "ui/screens/ui_sf_item_base.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grayscale_effect.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/tween/tween_manager.h"
#include "game/flow/game_main.h"
#include "progression/user_config.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_sf_card_art.h"
#include "ui/screens/ui_shop_press_btn_animation.h"

// Runs a picker card from layout to use. BuildCardView creates the widgets and leaves references
// to them on the card, InitView then gives it a picture, a row and a release action, and
// UpdateBtnStatus turns the selection, the unlock flag and the player's level into one of three
// looks. The table lookups are virtual, so the concrete card decides what is being shown. OnUse
// goes by the status the last UpdateBtnStatus left. InitView must run while the picture is not
// greyed, because the colour it records is the one SetGray later restores.
void UISFItemBase::InitView(engine::SpritePtr picture, int32_t cardIndex) {
  if (UIPressBtnAnimation* used = UsedBtn.Get()) {
    engine::Ref<UISFItemBase> self(this);
    used->OnPointUp = [self] {
      if (UISFItemBase* s = self.Get()) s->OnUse();
    };
  }
  index = cardIndex;
  if (engine::Image* image = shopImage.Get()) {
    image->sprite(std::move(picture));
    colorWhite = image->color();
  }
}

void UISFItemBase::UpdateBtnStatus() {
  // Selection is tested first, so the entry in use shows as SELECTED even when its unlock flag is
  // off.
  if (index == SelectedIndex()) {
    uIMapStatus = Status::Used;
  } else if (IsUnLock()) {
    uIMapStatus = Status::Unlocked;
  } else {
    GameMain* main = ScreenGame(*this);
    const int32_t level = UnlockLevelAtIndex();
    // The level >= 0 test keeps a missing row (-1) locked; without it an EXLevel of 0 would pass
    // the comparison. Reaching the level exactly is enough: a row asking for 5 unlocks at EXLevel
    // 5.
    if (main != nullptr && main->UserCfg() != nullptr && level >= 0 && main->UserCfg()->EXLevel() >= level) {
      UnLock();
      uIMapStatus = Status::Unlocked;
    } else {
      uIMapStatus = Status::Locking;
    }
  }

  switch (uIMapStatus) {
    case Status::Locking:
      if (engine::Image* lock = loackImage.Get()) lock->gameObject().SetActive(true);
      SetGray(true);
      // The unlock text and the use button are laid out around the same point, so whichever branch
      // shows one hides the other.
      if (UIPressBtnAnimation* used = UsedBtn.Get()) used->gameObject().SetActive(false);
      if (engine::Text* info = levelInfoTex.Get()) {
        info->gameObject().SetActive(true);
        // A missing row's -1 is clamped and reads "Level 0 unlock".
        info->text("Level " + std::to_string(std::max(0, UnlockLevelAtIndex())) + " unlock");
      }
      break;
    case Status::Used: ShowButton(false, 2, "SELECTED"); break;
    case Status::Unlocked: ShowButton(true, 0, "USE"); break;
  }
}

// Undoes each change of the Locking case before dressing the button, since the same card can go
// from locked to usable between two updates.
void UISFItemBase::ShowButton(bool interactable, size_t spriteEntry, const char* label) {
  if (engine::Image* lock = loackImage.Get()) lock->gameObject().SetActive(false);
  SetGray(false);
  if (UIPressBtnAnimation* used = UsedBtn.Get()) {
    used->gameObject().SetActive(true);
    if (engine::Button* button = used->button.Get()) {
      button->interactable(interactable);
      // The face keeps its current picture when the list is too short: SELECTED asks for entry 2
      // and so needs three sprites.
      if (auto* face = dynamic_cast<engine::Image*>(button->targetGraphic()))
        if (spriteEntry < sprites.size()) face->sprite(sprites[spriteEntry]);
    }
  }
  if (engine::Text* text = btnTex.Get()) text->text(label);
  if (engine::Text* info = levelInfoTex.Get()) info->gameObject().SetActive(false);
}

void UISFItemBase::SetGray(bool isActive) {
  for (const auto& ref : UIEffects)
    if (engine::GrayscaleEffect* effect = ref.Get()) effect->enabled(isActive);
  // The tint is swapped along with the effects, so a locked picture is darkened to 0.45 as well as
  // drained of colour.
  if (engine::Image* image = shopImage.Get()) image->color(isActive ? colorGray : colorWhite);
}

void UISFItemBase::OnUse() {
  if (uIMapStatus != Status::Unlocked) return;
  if (UIPressBtnAnimation* used = UsedBtn.Get())
    TweenManager::PlayBreatheAnim(&used->transform(), 1.2f, 1.0f, 0.2f, false);
  if (engine::Image* image = shopImage.Get())
    TweenManager::PlayBreatheAnim(&image->transform(), 1.2f, 1.0f, 0.1f, false);
  // The status may be older than the stored selection, so the index is compared again; in that
  // case the card still pulses but Use is not repeated.
  if (index == SelectedIndex()) return;
  Use();
}

void BuildCardView(UISFItemBase& card) {
  using namespace ScreenStyle;
  engine::SceneObject& root = card.gameObject();
  engine::Scene& scene = root.scene();
  engine::Transform* t = &root.transform();
  Place(&root, {0.5f, 0.5f}, {0, 0}, {460, 700});
  card.canvasGroup = root.AddComponent<engine::CanvasGroup>();

  engine::Image* frame = MakePanel(scene, t, "Frame", kPanelLight, true);
  Stretch(&frame->gameObject());
  card.UIEffects.push_back(frame->gameObject().AddComponent<engine::GrayscaleEffect>());

  engine::Image* picture = MakeImage(scene, t, "ShopImage", kWhite);
  Place(&picture->gameObject(), {0.5f, 0.5f}, {0, 90}, {340, 340});
  picture->preserveAspect(true);
  card.shopImage = picture;
  card.UIEffects.push_back(picture->gameObject().AddComponent<engine::GrayscaleEffect>());

  engine::Image* lock = MakeImage(scene, t, "LockImage", CardArt::kLock, kText);
  lock->sprite(CardArt::Named(CardArt::kLock));
  Place(&lock->gameObject(), {0.5f, 0.5f}, {0, 90}, {140, 140});
  card.loackImage = lock;

  engine::Text* info = MakeText(scene, t, "LevelInfoTex", "", kFontBody, kGold);
  Place(&info->gameObject(), {0.5f, 0.0f}, {0, 110}, {440, 80});
  card.levelInfoTex = info;

  // The order is fixed by UpdateBtnStatus, which passes 0 for USE and 2 for SELECTED as indices
  // into this list.
  card.sprites = {CardArt::Named(CardArt::kUseFace), CardArt::Named(CardArt::kLockedFace),
                  CardArt::Named(CardArt::kSelectedFace)};
  engine::Button* use = MakeButton(scene, t, "UsedBtn", "USE", kButtonMain);
  Place(&use->gameObject(), {0.5f, 0.0f}, {0, 110}, {360, 130});
  if (auto* face = dynamic_cast<engine::Image*>(use->targetGraphic())) {
    face->sprite(card.sprites[0]);
    face->color(engine::Color::white());
  }
  engine::Text* label = ButtonLabel(use);
  if (label != nullptr) {
    label->color(kText);
    label->fontSize(kFontBody);
  }
  card.btnTex = label;
  auto* press = use->gameObject().AddComponent<UIPressBtnAnimation>();
  if (label != nullptr) press->rectTransforms.push_back(static_cast<engine::RectTransform*>(&label->transform()));
  card.UsedBtn = press;
}

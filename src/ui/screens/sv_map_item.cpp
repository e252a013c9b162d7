// SVMapItem: the map entry's status, grey-out, use and layout.
#include "ui/screens/sv_map_item.h"

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grayscale_effect.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/tween/tween_manager.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "progression/user_config.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/sv_map_ctr.h"
#include "ui/screens/ui_sf_card_art.h"
#include "ui/screens/ui_shop_press_btn_animation.h"

namespace {

// Gives null when the widget has no game or the game has no map table, so callers test the result
// before using it.
MapConfig* Maps(const engine::Component& widget) {
  GameMain* main = ScreenGame(widget);
  return main != nullptr ? main->mapConfig() : nullptr;
}

}  // namespace

// Runs again whenever the entry is given data, so the one-time setup sits behind viewReady_ while
// picture, record and status are redone. The status comes last because UpdateBtnStatus reads
// m_data and paints with colorWhite.
void SVMapItem::UpdataThisRenderItem(const MapStruct& data) {
  m_data = data;
  if (!viewReady_) {
    viewReady_ = true;
    if (UIPressBtnAnimation* used = UsedBtn.Get()) {
      // The handler keeps a Ref and asks it again at the release, so an entry that is gone by then
      // is skipped.
      engine::Ref<SVMapItem> self(this);
      used->OnPointUp = [self] {
        if (SVMapItem* s = self.Get()) s->OnUse();
      };
    }
    // The normal tint has to be read before the first SetGray. Read on a later fill, a locked
    // entry would hand over colorGray as its normal colour and stay dark once unlocked.
    if (engine::Image* image = shopImage.Get()) colorWhite = image->color();
  }
  if (engine::Image* image = shopImage.Get()) image->sprite(CardArt::Map(data.shopSprite, index));
  if (engine::Text* text = recordTex.Get()) text->text("Best record ：" + std::to_string(data.BestRecord()));
  UpdateBtnStatus();
}

// Three tests in falling priority: selected, already unlocked, level reached. With UnlockLevel 3 a
// player at level 3 gets the map unlocked on the spot, while one at level 2 sees "Level 3 unlock"
// and a grey entry. Without a profile the level test fails and the stored flag decides alone.
void SVMapItem::UpdateBtnStatus() {
  MapConfig* maps = Maps(*this);
  GameMain* main = ScreenGame(*this);
  // Tested first, so the selected map shows "Used" whatever its unlock flag says.
  if (maps != nullptr && index == maps->MapSelectIndex()) {
    uIMapStatus = UIMapStatus::Used;
  } else if (m_data.isUnLock()) {
    uIMapStatus = UIMapStatus::Unlocked;
  } else if (main != nullptr && main->UserCfg() != nullptr && main->UserCfg()->EXLevel() >= m_data.UnlockLevel) {
    // The map's own unlock level decides, not the entry's place in the list.
    m_data.isUnLock(true);
    uIMapStatus = UIMapStatus::Unlocked;
  } else {
    uIMapStatus = UIMapStatus::Locking;
  }

  const bool locking = uIMapStatus == UIMapStatus::Locking;
  if (engine::Image* lock = loackImage.Get()) lock->gameObject().SetActive(locking);
  SetGray(locking);
  if (engine::Text* info = levelInfoTex.Get()) {
    info->gameObject().SetActive(locking);
    // A negative level is shown as 0, so -1 reads "Level 0 unlock".
    if (locking) info->text("Level " + std::to_string(std::max(0, m_data.UnlockLevel)) + " unlock");
  }

  // The locked look is the starting value and the two other states replace it. The entry numbers
  // index sprites and equal the values of UIMapStatus.
  const char* label = "Locking";
  size_t entry = 1;
  if (uIMapStatus == UIMapStatus::Used) {
    label = "Used";
    entry = 2;
  } else if (uIMapStatus == UIMapStatus::Unlocked) {
    label = "Unlocked";
    entry = 0;
  }
  if (UIPressBtnAnimation* used = UsedBtn.Get()) {
    if (engine::Button* button = used->button.Get()) {
      // A used map has nothing left to choose and a locked one may not be chosen, so both leave
      // the button dead.
      button->interactable(uIMapStatus == UIMapStatus::Unlocked);
      // A face that is not an Image, a short sprites list or an empty slot leaves the present
      // picture on the button.
      if (auto* face = dynamic_cast<engine::Image*>(button->targetGraphic()))
        if (entry < sprites.size() && sprites[entry]) face->sprite(sprites[entry]);
    }
  }
  if (engine::Text* text = btnTex.Get()) text->text(label);
}

// Greys in two ways at once: the effects in UIEffects are switched, and the map picture is also
// tinted with colorGray or given back the tint saved at the first fill.
void SVMapItem::SetGray(bool isActive) {
  for (const auto& ref : UIEffects)
    if (engine::GrayscaleEffect* effect = ref.Get()) effect->enabled(isActive);
  if (engine::Image* image = shopImage.Get()) image->color(isActive ? colorGray : colorWhite);
}

// The status is tested here too, not left to the button's interactable flag. The selected index is
// then compared once more, because uIMapStatus is as old as the last refresh.
void SVMapItem::OnUse() {
  if (uIMapStatus != UIMapStatus::Unlocked) return;
  if (UIPressBtnAnimation* used = UsedBtn.Get())
    TweenManager::PlayBreatheAnim(&used->transform(), 1.2f, 1.0f, 0.2f, false);
  MapConfig* maps = Maps(*this);
  if (maps == nullptr || index == maps->MapSelectIndex()) return;
  // The index must change before the refresh, since UpdateBtnStatus compares against it. Going
  // from map 0 to map 2, entry 2 becomes Used and entry 0 falls back to its unlock flag and level.
  maps->MapSelectIndex(index);
  // The leading :: is needed because the member SVMapCtr hides the class of the same name.
  if (::SVMapCtr* list = SVMapCtr.Get()) list->OnUpdateMapItems();
  if (GameMain* main = ScreenGame(*this))
    if (GameLogic* logic = main->GameLogic()) logic->CreatGround();
}

// Creates the widgets and hands them to the item's fields; texts stay empty until
// UpdataThisRenderItem fills them.
engine::SceneObject* BuildSVMapItem(engine::Scene& scene, engine::Transform* parent) {
  using namespace ScreenStyle;
  engine::SceneObject* root = MakeObject(scene, parent, "SVMapItem");
  auto* item = root->AddComponent<SVMapItem>();
  engine::Transform* t = &root->transform();
  Place(root, {0.5f, 0.5f}, {0, 0}, {460, 700});
  root->AddComponent<engine::CanvasGroup>();

  engine::Image* frame = MakePanel(scene, t, "Frame", kPanelLight, true);
  Stretch(&frame->gameObject());
  item->UIEffects.push_back(frame->gameObject().AddComponent<engine::GrayscaleEffect>());

  engine::Image* picture = MakeImage(scene, t, "ShopImage", kWhite);
  Place(&picture->gameObject(), {0.5f, 0.5f}, {0, 90}, {340, 340});
  picture->preserveAspect(true);
  // This is the tint that the first fill saves as colorWhite, so a change here changes the look of
  // unlocked entries.
  picture->color(engine::Color::white());
  item->shopImage = picture;
  item->UIEffects.push_back(picture->gameObject().AddComponent<engine::GrayscaleEffect>());

  // Shares the picture's centre at (0, 90) and has no GrayscaleEffect, so it keeps its own colour
  // on a greyed entry.
  engine::Image* lock = MakeImage(scene, t, "LockImage", CardArt::kLock, kText);
  lock->sprite(CardArt::Named(CardArt::kLock));
  Place(&lock->gameObject(), {0.5f, 0.5f}, {0, 90}, {140, 140});
  item->loackImage = lock;

  engine::Text* record = MakeText(scene, t, "RecordTex", "", kFontSmall, kGold);
  Place(&record->gameObject(), {0.5f, 1.0f}, {0, -50}, {440, 60});
  item->recordTex = record;

  engine::Text* info = MakeText(scene, t, "LevelInfoTex", "", kFontSmall, kGold);
  Place(&info->gameObject(), {0.5f, 0.0f}, {0, 230}, {440, 60});
  item->levelInfoTex = info;

  item->sprites = {CardArt::Named(CardArt::kUseFace), CardArt::Named(CardArt::kLockedFace),
                   CardArt::Named(CardArt::kSelectedFace)};
  engine::Button* use = MakeButton(scene, t, "UsedBtn", "Locking", kButtonMain);
  Place(&use->gameObject(), {0.5f, 0.0f}, {0, 110}, {360, 130});
  if (auto* face = dynamic_cast<engine::Image*>(use->targetGraphic())) {
    // Index 1 is the locked face, in line with the "Locking" caption and the item's initial
    // status.
    face->sprite(item->sprites[1]);
    face->color(engine::Color::white());
  }
  engine::Text* label = ButtonLabel(use);
  if (label != nullptr) {
    label->color(kText);
    label->fontSize(kFontBody);
  }
  item->btnTex = label;
  auto* press = use->gameObject().AddComponent<UIPressBtnAnimation>();
  if (label != nullptr) press->rectTransforms.push_back(static_cast<engine::RectTransform*>(&label->transform()));
  item->UsedBtn = press;
  return root;
}

// UISFSkinItem: the skin card's table lookups and its use.
#include "ui/screens/ui_sf_skin_item.h"

#include "analytics/statistics_manager.h"
#include "engine/core/scene_object.h"
#include "game/flow/game_main.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_sf_card_art.h"
#include "ui/screens/ui_skin.h"

namespace {

// Ties a skin card to the SkyhullConfig of the running game. Init copies the record and lets the
// base class work out the look, using the selection and unlock level looked up here on demand. Use
// reports the choice, stores it as the current index, and then has the owning picker refresh and
// close.
SkyhullConfig* Skins(const engine::Component& widget) {
  GameMain* main = ScreenGame(widget);
  return main != nullptr ? main->SkyhullCfg() : nullptr;
}

}  // namespace

void UISFSkinItem::Init(::UISkin* owner, const AirSkinCfg& record, int32_t cardIndex) {
  UISkin = owner;
  skinStruct = record;
  InitView(CardArt::Skin(record.shopSprite, cardIndex), cardIndex);
  // Needs skinStruct and the card's index in place, so it follows both the copy and InitView.
  UpdateBtnStatus();
}

int32_t UISFSkinItem::SelectedIndex() const {
  SkyhullConfig* skins = Skins(*this);
  return skins != nullptr ? skins->SkyhullCurrentIndex() : -1;
}

int32_t UISFSkinItem::UnlockLevelAtIndex() const {
  SkyhullConfig* skins = Skins(*this);
  const SkyhullConfigStruct* row = skins != nullptr ? skins->GetRow(index) : nullptr;
  // A missing config and a missing row both end as -1, which the base class treats as a level that
  // cannot be reached.
  return row != nullptr ? row->airSkinCfg.UnlockLevel : -1;
}

void UISFSkinItem::Use() {
  GameMain* main = ScreenGame(*this);
  if (main != nullptr && main->StatisticsManager()) main->StatisticsManager()->OnStatisEvent_use_Plane(index);
  // Raises UpdateSkinIndex: the player's ship changes its skin.
  if (SkyhullConfig* skins = Skins(*this)) skins->SkyhullCurrentIndex(index);
  if (::UISkin* picker = UISkin.Get()) {
    picker->OnUpdateMapItems();
    picker->Close();
  }
}

engine::SceneObject* BuildUISkinItem(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UISkinItem");
  BuildCardView(*root->AddComponent<UISFSkinItem>());
  return root;
}

// UISFMapItem: the map card's table lookups, its use and its record line.
#include "ui/screens/ui_sf_map_item.h"

#include "analytics/statistics_manager.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/tween/tween_manager.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_map.h"
#include "ui/screens/ui_sf_card_art.h"

namespace {

// Ties a map card to the MapConfig of the running game. Init copies the record and hands over to
// the base class, which calls back into the lookups here to choose the card's look. The selection
// and unlock level are read from the live config, while the unlock flag goes through the card's
// own copy of the record. Use stores the choice, then refreshes the picker, rebuilds the ground,
// announces the change and closes the picker.
MapConfig* Maps(const engine::Component& widget) {
  GameMain* main = ScreenGame(widget);
  return main != nullptr ? main->mapConfig() : nullptr;
}

}  // namespace

void UISFMapItem::Init(::UIMap* owner, const MapStruct& record, int32_t cardIndex) {
  UIMap = owner;
  mapStruct = record;
  InitView(CardArt::Map(record.shopSprite, cardIndex), cardIndex);
  if (engine::Text* text = recordTex.Get()) text->text("Best record ：" + std::to_string(record.BestRecord()));
  // Comes last because it reads both mapStruct, through IsUnLock, and the index that InitView
  // sets.
  UpdateBtnStatus();
}

int32_t UISFMapItem::SelectedIndex() const {
  MapConfig* maps = Maps(*this);
  // Without a config the answer is -1, which matches no card numbered from 0, so none shows as
  // selected.
  return maps != nullptr ? maps->MapSelectIndex() : -1;
}

int32_t UISFMapItem::UnlockLevelAtIndex() const {
  MapConfig* maps = Maps(*this);
  // Checked before the cast to size_t, which would turn a negative index into a huge one.
  if (maps == nullptr || index < 0 || index >= static_cast<int32_t>(maps->MapStructs.size())) return -1;
  return maps->MapStructs[static_cast<size_t>(index)].UnlockLevel;
}

void UISFMapItem::Use() {
  GameMain* main = ScreenGame(*this);
  // Stored before the picker refreshes its cards, so that a card comparing itself with
  // SelectedIndex sees the new choice.
  if (MapConfig* maps = Maps(*this)) maps->MapSelectIndex(index);
  if (main != nullptr && main->StatisticsManager()) main->StatisticsManager()->OnStatisEvent_use_Map(index);
  ::UIMap* picker = UIMap.Get();
  if (picker != nullptr) picker->OnUpdateMapItems();
  if (main != nullptr)
    if (GameLogic* logic = main->GameLogic()) logic->CreatGround();
  EventDispatchSync::EventDispatch::Dispatch<int32_t>(EventDispatchSync::EventConst::UpdateChangeMap, index);
  if (picker != nullptr) picker->Close();
}

void UISFMapItem::OnSelectedThisItem() {
  if (engine::Text* text = recordTex.Get()) TweenManager::PlayBreatheAnim(&text->transform(), 0.5f, 1.0f, 0.5f, false);
}

engine::SceneObject* BuildUIMapItem(engine::Scene& scene, engine::Transform* parent) {
  using namespace ScreenStyle;
  engine::SceneObject* root = MakeObject(scene, parent, "UIMapItem");
  auto* card = root->AddComponent<UISFMapItem>();
  BuildCardView(*card);
  engine::Text* record = MakeText(scene, &root->transform(), "RecordTex", "", kFontSmall, kGold);
  Place(&record->gameObject(), {0.5f, 1.0f}, {0, -50}, {440, 60});
  card->recordTex = record;
  return root;
}

// UIMap: building the map cards, centring the one to show, and the picker's buttons.
#include "ui/screens/ui_map.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "game/flow/game_main.h"
#include "game/data/map_config.h"
#include "ui/framework/ui_mgr.h"
#include "ui/framework/ui_scroll_flow_mgr.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_sf_map_item.h"
#include "ui/screens/ui_sf_picker_layout.h"
#include "ui/screens/screen_game.h"

// Fills the picker's carousel with cards from the map table and centres one of them. Start needs
// both the table and the carousel; if either is missing it logs a warning and adds no cards.
// BuildUIMap links the carousel, so it has to finish before Start runs.
void UIMap::Start() {
  GameMain* main = ScreenGame(*this);
  OrvBasic::UI::UIScrollFlowMgr* flow = scrollFlow.Get();
  if (main == nullptr || main->mapConfig() == nullptr || flow == nullptr) {
    engine::Log::Warning("UIMap: no map table or no carousel; the picker stays empty");
    return;
  }
  mapConfig = main->mapConfig();
  pageIndex = mapConfig->MapSelectIndex();

  // Every map twice, so that the carousel can wrap round.
  const std::vector<MapStruct>& maps = mapConfig->MapStructs;
  FillCards("UIMap", kItemTemplate, "map", static_cast<int32_t>(maps.size()), {0, 0, 0},
            [&](UISFMapItem& card, int32_t i) { card.Init(this, maps[static_cast<size_t>(i)], i); });

  if (main->UIMgr()) hall = dynamic_cast<UIHall*>(main->UIMgr()->GetUIByPath("Game/UI/UIHall"));
  UIHall* openHall = hall.Get();
  // The hall may not be open, or may have seen no unlock; both cases pass -1, the value
  // UnlockMapIndex starts with. The cards are filled before this call, so there is something to
  // centre on.
  CentreOn(openHall != nullptr ? openHall->UnlockMapIndex : -1);
}

engine::SceneObject* BuildUIMap(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UIMap");
  auto* screen = root->AddComponent<UIMap>();
  screen->scrollFlow = BuildPickerView(*root, *screen, "Maps");
  return root;
}

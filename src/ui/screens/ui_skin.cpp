// UISkin: building the skin cards, centring the one to show, and the picker's buttons.
#include "ui/screens/ui_skin.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "game/flow/game_main.h"
#include "game/data/skyhull_config.h"
#include "ui/framework/ui_mgr.h"
#include "ui/framework/ui_scroll_flow_mgr.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_sf_picker_layout.h"
#include "ui/screens/ui_sf_skin_item.h"
#include "ui/screens/screen_game.h"

// Needs the ship table and the carousel. If either is missing it logs a warning and builds no
// cards.
void UISkin::Start() {
  GameMain* main = ScreenGame(*this);
  OrvBasic::UI::UIScrollFlowMgr* flow = scrollFlow.Get();
  if (main == nullptr || main->SkyhullCfg() == nullptr || flow == nullptr) {
    engine::Log::Warning("UISkin: no ship table or no carousel; the picker stays empty");
    return;
  }
  skyhullCfg = main->SkyhullCfg();
  // Taken from the table before CentreOn runs, so the picker starts from the ship selected at
  // present.
  pageIndex = skyhullCfg->SkyhullCurrentIndex();

  // Every skin twice, so that the carousel can wrap round.
  const std::vector<SkyhullConfigStruct>& skins = skyhullCfg->SkyhullConfigStructs;
  // The card count comes from the table's size, and each card gets the skin config at its index
  // together with that index.
  FillCards("UISkin", kItemTemplate, "skin", static_cast<int32_t>(skins.size()), {0, 40, 0},
            [&](UISFSkinItem& card, int32_t i) { card.Init(this, skins[static_cast<size_t>(i)].airSkinCfg, i); });

  // The hall may be missing or of another type; the cast then leaves the ref empty.
  if (main->UIMgr()) hall = dynamic_cast<UIHall*>(main->UIMgr()->GetUIByPath("Game/UI/UIHall"));
  UIHall* openHall = hall.Get();
  // An index of -1 stands for no newly unlocked skin, and the picker opens on the selected entry.
  CentreOn(openHall != nullptr ? openHall->UnlockSkinIndex : -1);
}

engine::SceneObject* BuildUISkin(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UISkin");
  auto* screen = root->AddComponent<UISkin>();
  // The carousel has to be stored on the screen, because Start gives up without it.
  screen->scrollFlow = BuildPickerView(*root, *screen, "Skins");
  return root;
}

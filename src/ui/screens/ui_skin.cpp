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

void UISkin::Start() {
  GameMain* main = GameMain::Ins();
  OrvBasic::UI::UIScrollFlowMgr* flow = scrollFlow.Get();
  if (main == nullptr || main->SkyhullCfg == nullptr || flow == nullptr) {
    engine::Log::Warning("UISkin: no ship table or no carousel; the picker stays empty");
    return;
  }
  skyhullCfg = main->SkyhullCfg;
  pageIndex = skyhullCfg->SkyhullCurrentIndex();

  // Every skin twice, so that the carousel can wrap round.
  const int32_t count = static_cast<int32_t>(skyhullCfg->SkyhullConfigStructs.size());
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t i = 0; i < count; ++i) {
      engine::SceneObject* object = engine::Engine::Get().assets().Instantiate(kItemTemplate, &flow->transform());
      UISFSkinItem* card = object != nullptr ? object->GetComponent<UISFSkinItem>() : nullptr;
      if (card == nullptr) {
        engine::Log::Warning(std::string("UISkin: template ") + kItemTemplate + " gave no skin card");
        if (object != nullptr) object->scene().Destroy(object);
        continue;
      }
      object->transform().localScale({1, 1, 1});
      object->transform().localPosition({0, 40, 0});
      card->Init(this, skyhullCfg->SkyhullConfigStructs[static_cast<size_t>(i)].airSkinCfg, i);
      items.push_back(card);
    }
  }
  flow->Refresh(items);

  if (main->UIMgr) hall = dynamic_cast<UIHall*>(main->UIMgr->GetUIByPath("Game/UI/UIHall"));
  UIHall* openHall = hall.Get();
  pageIndex = openHall != nullptr && openHall->UnlockSkinIndex != -1 ? openHall->UnlockSkinIndex + 1 : pageIndex + 1;
  flow->ToIndex(CentringIndex(*flow, items, pageIndex));
}

void UISkin::OnButtonClickCallBack(const std::string& buttonName, engine::Button*) {
  OrvBasic::UI::UIScrollFlowMgr* flow = scrollFlow.Get();
  if (flow == nullptr) return;
  if (buttonName == "LeftBtn") flow->ToBefore();
  if (buttonName == "RightBtn") flow->ToNext();
}

void UISkin::OnUpdateMapItems() {
  for (const auto& ref : items)
    if (UISFSkinItem* card = ref.Get()) card->UpdateBtnStatus();
}

engine::SceneObject* BuildUISkin(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UISkin");
  auto* screen = root->AddComponent<UISkin>();
  screen->scrollFlow = BuildPickerView(*root, *screen, "Skins");
  return root;
}

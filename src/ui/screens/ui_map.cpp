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

void UIMap::Start() {
  GameMain* main = GameMain::Ins();
  OrvBasic::UI::UIScrollFlowMgr* flow = scrollFlow.Get();
  if (main == nullptr || main->mapConfig == nullptr || flow == nullptr) {
    engine::Log::Warning("UIMap: no map table or no carousel; the picker stays empty");
    return;
  }
  mapConfig = main->mapConfig;
  pageIndex = mapConfig->MapSelectIndex();

  // Every map twice, so that the carousel can wrap round.
  const int32_t count = static_cast<int32_t>(mapConfig->MapStructs.size());
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t i = 0; i < count; ++i) {
      engine::SceneObject* object = engine::Engine::Get().assets().Instantiate(kItemTemplate, &flow->transform());
      UISFMapItem* card = object != nullptr ? object->GetComponent<UISFMapItem>() : nullptr;
      if (card == nullptr) {
        engine::Log::Warning(std::string("UIMap: template ") + kItemTemplate + " gave no map card");
        if (object != nullptr) object->scene().Destroy(object);
        continue;
      }
      object->transform().localScale({1, 1, 1});
      object->transform().localPosition({0, 0, 0});
      card->Init(this, mapConfig->MapStructs[static_cast<size_t>(i)], i);
      items.push_back(card);
    }
  }
  flow->Refresh(items);

  if (main->UIMgr) hall = dynamic_cast<UIHall*>(main->UIMgr->GetUIByPath("Game/UI/UIHall"));
  UIHall* openHall = hall.Get();
  pageIndex = openHall != nullptr && openHall->UnlockMapIndex != -1 ? openHall->UnlockMapIndex + 1 : pageIndex + 1;
  flow->ToIndex(CentringIndex(*flow, items, pageIndex));
}

void UIMap::OnButtonClickCallBack(const std::string& buttonName, engine::Button*) {
  OrvBasic::UI::UIScrollFlowMgr* flow = scrollFlow.Get();
  if (flow == nullptr) return;
  if (buttonName == "LeftBtn") flow->ToBefore();
  if (buttonName == "RightBtn") flow->ToNext();
}

void UIMap::OnUpdateMapItems() {
  for (const auto& ref : items)
    if (UISFMapItem* card = ref.Get()) card->UpdateBtnStatus();
}

engine::SceneObject* BuildUIMap(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UIMap");
  auto* screen = root->AddComponent<UIMap>();
  screen->scrollFlow = BuildPickerView(*root, *screen, "Maps");
  return root;
}

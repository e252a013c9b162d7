// UICarouselPicker: the picker the skin and map screens share. Every row of a table becomes a
// card on a carousel, twice over so the row wraps round; the carousel opens on the row the hall
// saw unlocked last, or on the selected one; "LeftBtn" and "RightBtn" step it. `Owner` is the
// screen (UISkin, UIMap), `Card` its card component.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/vector.h"
#include "engine/platform/log.h"
#include "ui/framework/air_ui_base.h"
#include "ui/framework/ui_scroll_flow_mgr.h"
#include "ui/screens/ui_sf_picker_layout.h"

template <class Card>
class UICarouselPicker : public OrvBasic::UI::AirUIBase {
 public:
  UICarouselPicker() = default;
  UICarouselPicker(const UICarouselPicker& other) : OrvBasic::UI::AirUIBase(other), scrollFlow(other.scrollFlow) {}

  int32_t pageIndex = 0;  // the carousel position to show
  engine::Ref<OrvBasic::UI::UIScrollFlowMgr> scrollFlow;  // set in the template
  std::vector<engine::Ref<Card>> items;

  void OnButtonClickCallBack(const std::string& buttonName, engine::Button*) override {
    OrvBasic::UI::UIScrollFlowMgr* flow = scrollFlow.Get();
    if (flow == nullptr) return;
    if (buttonName == "LeftBtn") flow->ToBefore();
    if (buttonName == "RightBtn") flow->ToNext();
  }

  // Every card works out its status again.
  void OnUpdateMapItems() {
    for (const auto& ref : items)
      if (Card* card = ref.Get()) card->UpdateBtnStatus();
  }

 protected:
  // `count` rows, twice over: each a card from `itemTemplate` under the carousel at
  // `cardPosition`, set up by init(card, row). `screen` and `what` name them in warnings.
  template <class Init>
  void FillCards(const char* screen, const char* itemTemplate, const char* what, int32_t count,
                 engine::Vector3 cardPosition, Init init) {
    OrvBasic::UI::UIScrollFlowMgr* flow = scrollFlow.Get();
    if (flow == nullptr) return;
    for (int32_t pass = 0; pass < 2; ++pass) {
      for (int32_t i = 0; i < count; ++i) {
        engine::SceneObject* object = engine::Engine::Get().assets().Instantiate(itemTemplate, &flow->transform());
        Card* card = object != nullptr ? object->GetComponent<Card>() : nullptr;
        if (card == nullptr) {
          engine::Log::Warning(std::string(screen) + ": template " + itemTemplate + " gave no " + what + " card");
          if (object != nullptr) object->scene().Destroy(object);
          continue;
        }
        object->transform().localScale({1, 1, 1});
        object->transform().localPosition(cardPosition);
        init(*card, i);
        items.push_back(card);
      }
    }
    flow->Refresh(items);
  }

  // Centres the row the hall saw unlocked last (`unlockedIndex`, -1 for none), otherwise the
  // row pageIndex holds.
  void CentreOn(int32_t unlockedIndex) {
    OrvBasic::UI::UIScrollFlowMgr* flow = scrollFlow.Get();
    if (flow == nullptr) return;
    pageIndex = unlockedIndex != -1 ? unlockedIndex + 1 : pageIndex + 1;
    flow->ToIndex(CentringIndex(*flow, items, pageIndex));
  }
};

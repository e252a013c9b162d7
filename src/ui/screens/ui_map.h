// UIMap: the map picker: every map of the map table as a card on a carousel, twice over so the row
// wraps round. Opens on the selected entry, or on the one the hall saw unlocked last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "ui/framework/air_ui_base.h"

namespace engine {
class Scene;
class SceneObject;
class Transform;
}  // namespace engine
namespace OrvBasic::UI {
class UIScrollFlowMgr;
}
class MapConfig;
class UISFMapItem;
class UIHall;

class UIMap : public OrvBasic::UI::AirUIBase {
 public:
  static constexpr const char* kItemTemplate = "Game/UI/UIMapItem";

  UIMap() = default;
  UIMap(const UIMap& other) : OrvBasic::UI::AirUIBase(other), scrollFlow(other.scrollFlow) {}

  int32_t pageIndex = 0;  // the carousel position to show
  MapConfig* mapConfig = nullptr;
  engine::Ref<OrvBasic::UI::UIScrollFlowMgr> scrollFlow;  // set in the template
  std::vector<engine::Ref<UISFMapItem>> items;

  // Builds the cards and centres the one to show.
  void Start() override;
  void OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) override;
  // Every card works out its status again.
  void OnUpdateMapItems();

 private:
  engine::Ref<UIHall> hall;
};

engine::SceneObject* BuildUIMap(engine::Scene& scene, engine::Transform* parent);

// UISkin: the skin picker: every skin of the ship table as a card on a carousel, twice over so the row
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
class SkyhullConfig;
class UISFSkinItem;
class UIHall;

class UISkin : public OrvBasic::UI::AirUIBase {
 public:
  static constexpr const char* kItemTemplate = "Game/UI/UISkinItem";

  UISkin() = default;
  UISkin(const UISkin& other) : OrvBasic::UI::AirUIBase(other), scrollFlow(other.scrollFlow) {}

  int32_t pageIndex = 0;  // the carousel position to show
  SkyhullConfig* skyhullCfg = nullptr;
  engine::Ref<OrvBasic::UI::UIScrollFlowMgr> scrollFlow;  // set in the template
  std::vector<engine::Ref<UISFSkinItem>> items;

  // Builds the cards and centres the one to show.
  void Start() override;
  void OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) override;
  // Every card works out its status again.
  void OnUpdateMapItems();

 private:
  engine::Ref<UIHall> hall;
};

engine::SceneObject* BuildUISkin(engine::Scene& scene, engine::Transform* parent);

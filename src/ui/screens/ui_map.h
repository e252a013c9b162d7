// UIMap: the map picker: every map of the map table as a card on a carousel, twice over so the row
// wraps round. Opens on the selected entry, or on the one the hall saw unlocked last.
#pragma once

#include "engine/core/ref.h"
#include "ui/screens/ui_carousel_picker.h"
#include "ui/screens/ui_sf_map_item.h"

namespace engine {
class Scene;
class SceneObject;
class Transform;
}  // namespace engine
class MapConfig;
class UIHall;

class UIMap : public UICarouselPicker<UISFMapItem> {
 public:
  static constexpr const char* kItemTemplate = "Game/UI/UIMapItem";

  UIMap() = default;
  // A copy keeps the carousel; the table and the cards come with its own Start.
  UIMap(const UIMap& other) : UICarouselPicker<UISFMapItem>(other) {}

  MapConfig* mapConfig = nullptr;

  // Builds the cards and centres the one to show.
  void Start() override;

 private:
  engine::Ref<UIHall> hall;
};

engine::SceneObject* BuildUIMap(engine::Scene& scene, engine::Transform* parent);

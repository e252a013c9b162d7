// UISkin: the skin picker: every skin of the ship table as a card on a carousel, twice over so the row
// wraps round. Opens on the selected entry, or on the one the hall saw unlocked last.
#pragma once

#include "engine/core/ref.h"
#include "ui/screens/ui_carousel_picker.h"
#include "ui/screens/ui_sf_skin_item.h"

namespace engine {
class Scene;
class SceneObject;
class Transform;
}  // namespace engine
class SkyhullConfig;
class UIHall;

class UISkin : public UICarouselPicker<UISFSkinItem> {
 public:
  static constexpr const char* kItemTemplate = "Game/UI/UISkinItem";

  UISkin() = default;
  // A copy keeps the carousel; the table and the cards come with its own Start.
  UISkin(const UISkin& other) : UICarouselPicker<UISFSkinItem>(other) {}

  SkyhullConfig* skyhullCfg = nullptr;

  // Builds the cards and centres the one to show.
  void Start() override;

 private:
  engine::Ref<UIHall> hall;
};

engine::SceneObject* BuildUISkin(engine::Scene& scene, engine::Transform* parent);

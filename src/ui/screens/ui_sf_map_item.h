// UISFMapItem: a map card of the map picker, with the map's best record. Using it selects the
// map, rebuilds the arena floor for it and closes the picker.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "game/data/map_config.h"
#include "ui/screens/ui_sf_item_base.h"

namespace engine {
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class UIMap;

class UISFMapItem : public UISFItemBase {
 public:
  using UIMapStatus = Status;

  UISFMapItem() = default;
  UISFMapItem(const UISFMapItem&) = default;

  engine::Ref<engine::Text> recordTex;  // the map's best record
  MapStruct mapStruct;                  // a copy of the map's record
  engine::Ref<::UIMap> UIMap;           // the owning picker

  void Init(::UIMap* owner, const MapStruct& record, int32_t cardIndex);
  // Centred in the carousel: the record pulses.
  void OnSelectedThisItem() override;

 protected:
  int32_t SelectedIndex() const override;
  bool IsUnLock() const override { return mapStruct.isUnLock(); }
  void UnLock() override { mapStruct.isUnLock(true); }
  int32_t UnlockLevelAtIndex() const override;
  void Use() override;
};

engine::SceneObject* BuildUIMapItem(engine::Scene& scene, engine::Transform* parent);

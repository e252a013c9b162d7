// UISFSkinItem: a skin card of the skin picker. Using it selects the skin for the player's
// ship and closes the picker.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "game/data/skyhull_config.h"
#include "ui/screens/ui_sf_item_base.h"

namespace engine {
class Scene;
class SceneObject;
class Transform;
}  // namespace engine
class UISkin;

class UISFSkinItem : public UISFItemBase {
 public:
  using UISkinStatus = Status;

  UISFSkinItem() = default;
  UISFSkinItem(const UISFSkinItem&) = default;

  AirSkinCfg skinStruct;         // a copy of the skin's record
  engine::Ref<::UISkin> UISkin;  // the owning picker

  void Init(::UISkin* owner, const AirSkinCfg& record, int32_t cardIndex);

 protected:
  int32_t SelectedIndex() const override;
  bool IsUnLock() const override { return skinStruct.isUnLock(); }
  void UnLock() override { skinStruct.isUnLock(true); }
  int32_t UnlockLevelAtIndex() const override;
  void Use() override;
};

engine::SceneObject* BuildUISkinItem(engine::Scene& scene, engine::Transform* parent);

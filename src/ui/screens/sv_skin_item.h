// SVSkinItem: a skin entry of the list-based skin picker: the skin's picture, which swells to
// 1.3 times its size while the entry is the selected one of the list and settles back to 1
// otherwise.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "game/data/skyhull_config.h"
#include "ui/framework/scroll_view_controllr.h"

namespace engine {
class Image;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

class SVSkinItem : public OrvBasic::UI::ScrollViewItem<AirSkinCfg> {
 public:
  static constexpr float kMinScale = 1.0f;
  static constexpr float kMaxScale = 1.3f;

  SVSkinItem() = default;
  SVSkinItem(const SVSkinItem&) = default;

  engine::Ref<engine::Image> shopImage;
  engine::Ref<engine::Text> levelInfoTex;  // the unlock level while the skin is locked
  float scale = kMinScale;                 // the entry's current scale

  void UpdataThisRenderItem(const AirSkinCfg& data) override;
  void UpdataItemIndex(int32_t) override {}
  void SelectedThisItem() override {}
  void UnSelectedThisItem() override {}
  // Moves the scale by the frame time towards its end.
  void Update() override;
};

// A 460 x 700 entry: frame, picture and unlock text.
engine::SceneObject* BuildSVSkinItem(engine::Scene& scene, engine::Transform* parent);

// SVMapItem: a map entry of the list-based map picker. It shows the map's picture, best record
// and status ("Used", "Unlocked" or "Locking"); using an unlocked entry selects the map,
// refreshes the list and rebuilds the arena floor, and the list stays open.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"
#include "game/data/map_config.h"
#include "ui/framework/scroll_view_controllr.h"

namespace engine {
class GrayscaleEffect;
class Image;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class UIPressBtnAnimation;
class SVMapCtr;

class SVMapItem : public OrvBasic::UI::ScrollViewItem<MapStruct> {
 public:
  enum class UIMapStatus : int32_t { Unlocked = 0, Locking = 1, Used = 2 };

  SVMapItem() = default;
  SVMapItem(const SVMapItem&) = default;

  UIMapStatus uIMapStatus = UIMapStatus::Locking;
  std::vector<engine::SpritePtr> sprites;  // button faces: 0 unlocked, 1 locking, 2 used
  engine::Ref<UIPressBtnAnimation> UsedBtn;
  engine::Ref<engine::Image> shopImage;
  engine::Ref<engine::Text> btnTex;
  engine::Ref<engine::Text> levelInfoTex;
  engine::Ref<engine::Text> recordTex;
  engine::Ref<engine::Image> loackImage;
  std::vector<engine::Ref<engine::GrayscaleEffect>> UIEffects;
  engine::Ref<::SVMapCtr> SVMapCtr;  // the owning list
  engine::Color colorGray{0.45f, 0.45f, 0.45f, 1.0f};

  void UpdataThisRenderItem(const MapStruct& data) override;
  void UpdataItemIndex(int32_t) override {}
  void SelectedThisItem() override {}
  void UnSelectedThisItem() override {}

  // Works out the status (unlocking the map once its level is reached) and shows it.
  void UpdateBtnStatus();
  void SetGray(bool isActive);
  // The use button's release.
  void OnUse();

 private:
  engine::Color colorWhite = engine::Color::white();
  bool viewReady_ = false;
};

// A 460 x 700 entry: frame, picture, lock, record, unlock text and the "UsedBtn" button.
engine::SceneObject* BuildSVMapItem(engine::Scene& scene, engine::Transform* parent);

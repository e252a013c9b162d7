// UIOffline: shows the gold earned while the game was closed and pays it on "GetButton".
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "ui/framework/air_ui_base.h"

namespace engine {
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

class UIOffline : public OrvBasic::UI::AirUIBase {
 public:
  UIOffline() = default;
  UIOffline(const UIOffline&) = default;

  engine::Ref<engine::Text> coinTex;
  int32_t goldReward = 0;  // the amount shown and paid

  void Start() override;
  void OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) override;

  bool paid() const { return paid_; }

 private:
  // A second press before the close takes effect must not pay twice.
  bool paid_ = false;
};

engine::SceneObject* BuildUIOffline(engine::Scene& scene, engine::Transform* parent);

// UIGuid: the guide between the hall's start button and the match. It fades in over 0.5 s,
// waits 1.5 s, then starts the match (status Play) while it fades out over 1 s and closes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class CanvasGroup;
class Image;
class Scene;
class SceneObject;
class Transform;
}  // namespace engine
namespace TimerCountDown {
class Timer;
}

class UIGuid : public OrvBasic::UI::UIBase {
 public:
  UIGuid() = default;
  UIGuid(const UIGuid& other) : OrvBasic::UI::UIBase(other), images(other.images) {}

  static constexpr float kFadeInSeconds = 0.5f;
  static constexpr float kWaitSeconds = 1.5f;
  static constexpr float kFadeOutSeconds = 1.0f;

  engine::Ref<engine::CanvasGroup> canvasGroup;    // taken at creation
  std::vector<engine::Ref<engine::Image>> images;  // tinted with the player's colour

  OrvBasic::UI::UIType UIType() const override { return OrvBasic::UI::UIType::TopUI; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnWaitDone();

  std::shared_ptr<TimerCountDown::Timer> timer_;
};

engine::SceneObject* BuildUIGuid(engine::Scene& scene, engine::Transform* parent);

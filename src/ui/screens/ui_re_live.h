// UIReLive: the revive countdown. It counts whole seconds down on screen and then brings the
// player's destroyed ship back into the running match; a match that ends meanwhile closes it
// without a revival.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/ref.h"
#include "game/data/sb_game_status.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Image;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
namespace TimerCountDown {
class Timer;
}

class UIReLive final : public OrvBasic::UI::UIBase {
 public:
  static constexpr const char* kPath = "Game/UI/UIReLive";

  UIReLive() = default;
  UIReLive(const UIReLive& other) : UIBase(other), countText(other.countText), ring(other.ring) {}

  engine::Ref<engine::Text> countText;
  engine::Ref<engine::Image> ring;  // in the player's colour
  std::shared_ptr<TimerCountDown::Timer> timer;
  int32_t countTime = 0;

  // Starts the countdown of `time` whole seconds.
  void InitTime(int32_t time);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpGameStatus(SBGameStatus::GameStatus status);

 private:
  void OnSecond(int32_t);
  void OnCountDone();
  void Show();
};

// The template: a dimmed backdrop with a big ring and the number in it.
engine::SceneObject* BuildUIReLive(engine::Scene& scene, engine::Transform* parent);

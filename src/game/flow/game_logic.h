// GameLogic: builds and owns one match world. The flow makes a new one on every entry to the
// hall: ground, factory, crown, begin points, the player's ship and the floor food; then the
// nine bots and the food refill for the match; it revives the player on request and tears the
// world down after the settle screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/vector.h"

namespace engine {
class Assets;
}
namespace TimerCountDown {
class Timer;
}
class FactoryMgr;
class SkyhullPlayer;

class GameLogic final : public engine::Component {
 public:
  static constexpr int32_t kBeginPointCount = 10;
  static constexpr int32_t kStartChildren = 4;
  static constexpr float kFoodTickSeconds = 2.0f;
  static constexpr int32_t kFoodTicks = 500;
  static constexpr const char* kFoodPath = "Game/Food/FoodBase";
  static constexpr const char* kCrownPath = "Game/Crown";
  static constexpr const char* kWallPath = "Game/Wall";

  GameLogic();
  ~GameLogic() override;
  GameLogic(const GameLogic&) = delete;

  float radius = 0.0f;
  std::unique_ptr<::FactoryMgr> FactoryMgr;
  engine::Ref<SkyhullPlayer> Player;
  engine::Ref<engine::SceneObject> CrownObj;
  engine::Ref<engine::SceneObject> GroundObj;
  float foodTimeCount = 0.0f;
  int32_t currentFoodnum = 0;
  float foodRadio = 0.0f;
  std::vector<engine::Ref<engine::SceneObject>> WallList;
  std::array<engine::Vector3, kBeginPointCount> orginPoss{};
  int32_t playerOrginIndex = 0;
  int32_t userIdOrgin = 0;

  // A new "GameLogic" object with this component under the "GameScene" object (at the scene
  // root when there is none), at the origin.
  static GameLogic* Creat();

  void OnEnter(engine::Assets& assets);
  void CreatGround();
  void CreatBeginPoint();
  void CreatPlayer();
  void CreatBots();
  void CreatSceneFood(int32_t num);
  void CreatIngFoodLoopTimer();
  void OnLoopFoodComplete();
  void CreatWall();
  void DestroyWall();
  // Sum of the roster's child counts over the roster size (integer division); 0 when empty.
  int32_t GetAverageCount() const;
  void ReCreatPlayer();
  void ReCreatPlayer(float delayTime);
  int32_t GetUserID();
  void OnExit();

  void OnDestroy() override;

 private:
  std::shared_ptr<TimerCountDown::Timer> foodTimer_;
  std::shared_ptr<TimerCountDown::Timer> reviveTimer_;
};

// FactoryMgr: makes and removes everything that shows up during a match. Frequent objects come
// from six pools keyed by template key; host ships are instantiated directly and kept in the
// roster (skyhullPoolList), used for ranking, revival averages, chases and the end of a match.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "game/ships/ship_factory.h"

class SkyhullBase;
class SkyhullPlayer;
class SkyhullAI;

class FactoryMgr final : public ShipFactory {
 public:
  static constexpr const char* kFoodPath = "Game/Food/FoodBase";
  static constexpr const char* kBoomPath = "Game/Bullet/BoomEff";
  static constexpr float kScatterInterval = 0.02f;

  explicit FactoryMgr(engine::Assets& assets);
  ~FactoryMgr() override;
  FactoryMgr(const FactoryMgr&) = delete;
  FactoryMgr& operator=(const FactoryMgr&) = delete;

  // The factory of the current match world (GameMain's GameLogic), or null.
  static FactoryMgr* Current();

  int32_t deadBotCount = 0;
  float airDeadFoodRadius = 5.0f;
  int32_t airDeadCircleNum = 10;

  // The player ship from SkyhullConfig.GetPlayerPath(), appended to the roster; null when the
  // template is missing or is not a player ship.
  SkyhullPlayer* CreatPlayer();
  // A bot from SkyhullConfig.AIPath, appended to the roster.
  SkyhullAI* CreatBot();
  // A food piece at `orgin`, started on its fall to `aim`.
  FoodBase* CreatFood(engine::Vector3 orgin, engine::Vector3 aim) override;
  ShadowBase* CreatShadow(const std::string& path, engine::Transform* target) override;
  ParsystemRes* SpawnPar(engine::Vector3 pos, engine::Vector3 scale, const std::string& path) override;
  // The scatter of a destroyed host: airDeadCircleNum pieces, one every 0.02 s (timers, so
  // clearing all timers cancels the ones not yet spawned).
  void SpawnCircleFood(engine::Vector3 center, int32_t matIndex) override;
  void SpawnRadnomCirFood(engine::Vector3 center, int32_t matIndex);
  // A destroyed bot: deactivated and counted; the last bot ends the match. Each ship counts once.
  void DestroySkyhull(SkyhullBase* ship) override;
  // Tears down every host and every pooled or handed-out object of the match.
  void ClearAll();

 private:
  // Scatter timers hold a weak copy: a timer outliving this factory finds it gone.
  std::shared_ptr<FactoryMgr*> self_;
  std::vector<engine::ObjectId> countedDead_;
};

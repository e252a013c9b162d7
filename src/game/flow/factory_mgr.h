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
#include "framework/pool/mono_factory_base.h"
#include "game/flow/parsystem_res.h"
#include "game/flow/shadow_base.h"
#include "game/flow/skin_base.h"
#include "game/ships/bullet_base.h"
#include "game/ships/food_base.h"
#include "game/ships/skyhull_child.h"

class SkyhullBase;
class SkyhullPlayer;
class SkyhullAI;

class FactoryMgr {
 public:
  static constexpr const char* kFoodPath = "Game/Food/FoodBase";
  static constexpr const char* kBoomPath = "Game/Bullet/BoomEff";
  static constexpr float kScatterInterval = 0.02f;

  explicit FactoryMgr(engine::Assets& assets);
  ~FactoryMgr();
  FactoryMgr(const FactoryMgr&) = delete;
  FactoryMgr& operator=(const FactoryMgr&) = delete;

  // The factory of the current match world (GameMain's GameLogic), or null.
  static FactoryMgr* Current();

  MonoFactoryBase<BulletBase> BulletBaseFactory;
  MonoFactoryBase<SkyhullChild> SkyhullChildFactory;
  MonoFactoryBase<FoodBase> FoodFactory;  // its active list is the live food count
  MonoFactoryBase<ParsystemRes> ParsystemResFactory;
  MonoFactoryBase<ShadowBase> ShadowResFactory;
  MonoFactoryBase<SkinBase> SkinResFactory;
  // Every host of the match in creation order: the player first, then the bots. Destroyed
  // hosts stay (inactive) until ClearAll.
  std::vector<engine::Ref<SkyhullBase>> skyhullPoolList;
  int32_t deadBotCount = 0;
  float airDeadFoodRadius = 5.0f;
  int32_t airDeadCircleNum = 10;

  // The player ship from SkyhullConfig.GetPlayerPath(), appended to the roster; null when the
  // template is missing or is not a player ship.
  SkyhullPlayer* CreatPlayer();
  // A bot from SkyhullConfig.AIPath, appended to the roster.
  SkyhullAI* CreatBot();
  // A food piece at `orgin`, started on its fall to `aim`.
  FoodBase* CreatFood(engine::Vector3 orgin, engine::Vector3 aim);
  ShadowBase* CreatShadow(const std::string& path, engine::Transform* target);
  ParsystemRes* SpawnPar(engine::Vector3 pos, engine::Vector3 scale, const std::string& path);
  // The scatter of a destroyed host: airDeadCircleNum pieces, one every 0.02 s (timers, so
  // clearing all timers cancels the ones not yet spawned).
  void SpawnCircleFood(engine::Vector3 center, int32_t matIndex);
  void SpawnRadnomCirFood(engine::Vector3 center, int32_t matIndex);
  // A destroyed bot: deactivated and counted; the last bot ends the match. Each ship counts once.
  void DestroySkyhull(SkyhullBase* ship);
  // Tears down every host and every pooled or handed-out object of the match.
  void ClearAll();

 private:
  // Scatter timers hold a weak copy: a timer outliving this factory finds it gone.
  std::shared_ptr<FactoryMgr*> self_;
  std::vector<engine::ObjectId> countedDead_;
};

// ShipFactory: what the ships and bots use of the match factory. The pools of everything that
// shows up in a match, the roster of hosts, and the spawn and destroy calls; the flow's
// FactoryMgr is the one implementation, handed to the ships through their RunContext.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "framework/pool/mono_factory_base.h"
#include "game/ships/bullet_base.h"
#include "game/ships/food_base.h"
#include "game/ships/parsystem_res.h"
#include "game/ships/shadow_base.h"
#include "game/ships/skin_base.h"
#include "game/ships/skyhull_child.h"

class SkyhullBase;

class ShipFactory {
 public:
  explicit ShipFactory(engine::Assets& assets)
      : BulletBaseFactory(assets),
        SkyhullChildFactory(assets),
        FoodFactory(assets),
        ParsystemResFactory(assets),
        ShadowResFactory(assets),
        SkinResFactory(assets) {}
  virtual ~ShipFactory() = default;
  ShipFactory(const ShipFactory&) = delete;
  ShipFactory& operator=(const ShipFactory&) = delete;

  MonoFactoryBase<BulletBase> BulletBaseFactory;
  MonoFactoryBase<SkyhullChild> SkyhullChildFactory;
  MonoFactoryBase<FoodBase> FoodFactory;  // its active list is the live food count
  MonoFactoryBase<ParsystemRes> ParsystemResFactory;
  MonoFactoryBase<ShadowBase> ShadowResFactory;
  MonoFactoryBase<SkinBase> SkinResFactory;
  // Every host of the match in creation order: the player first, then the bots. Destroyed
  // hosts stay (inactive) until the match is torn down.
  std::vector<engine::Ref<SkyhullBase>> skyhullPoolList;

  // A food piece at `orgin`, started on its fall to `aim`.
  virtual FoodBase* CreatFood(engine::Vector3 orgin, engine::Vector3 aim) = 0;
  virtual ShadowBase* CreatShadow(const std::string& path, engine::Transform* target) = 0;
  virtual ParsystemRes* SpawnPar(engine::Vector3 pos, engine::Vector3 scale, const std::string& path) = 0;
  // The scatter of a destroyed host around `center`, in the host's colour.
  virtual void SpawnCircleFood(engine::Vector3 center, int32_t matIndex) = 0;
  // A destroyed bot leaves the match; the last one ends it.
  virtual void DestroySkyhull(SkyhullBase* ship) = 0;
};

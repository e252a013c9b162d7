// SkyhullChild: one child plane of a host's fleet. It has no movement of its own (its host
// places it at its formation point every physics step); it carries its model, shadow and
// coloured trail, answers the targeting questions for its whole fleet, and when hit leaves the
// fleet, may drop a food piece, explodes and returns to its pool.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "game/ships/res_mono_base.h"
#include "game/ships/ship_interfaces.h"
#include "game/data/skyhull_config.h"

namespace engine {
class Collider;
class TrailRenderer;
struct ObjectId;
}  // namespace engine
class SkyhullBase;
class ShadowBase;
class SkinBase;

class SkyhullChild : public ResMonoBase, public ICanBeShooted, public IShootedStatus, public IOnDestroy {
 public:
  static constexpr float kTrailTime = 0.08f;       // the trail's time once the plane has settled
  static constexpr float kTrailSettleDelay = 0.5f;  // game seconds after joining
  static constexpr float kBoomScale = 0.6f;

  SkyhullChild() = default;
  SkyhullChild(const SkyhullChild&) = delete;

  // --- Fields, in the design's order -----------------------------------------------------
  engine::Ref<SkyhullBase> skyhullBase;  // the host; none while pooled
  ::ShootedStatus ShootedStatus() const override { return shootedStatus_; }
  void ShootedStatus(::ShootedStatus value) override { shootedStatus_ = value; }
  engine::Ref<engine::TrailRenderer> trail;
  int32_t foodRate = 50;  // percent chance of dropping a food piece when destroyed
  engine::Ref<ShadowBase> shadowBase;
  engine::Ref<SkinBase> skinBase;

  // --- Virtual operations, in the design's slot order -----------------------------------
  void OnBeDestroy(SkyhullBase* killer, const std::string& killerName) override;
  // The host's next target (the fleet's), or an empty record without a host.
  TargetTransform OnGetTransform() override;
  SkyhullBase* OnGetAirHost() override;

  // --- Interfaces --------------------------------------------------------------------------
  // Joins `host`: model, material and shadow of the skin, Alive, a fresh trail in the colour.
  void Init(SkyhullBase* host, const engine::MaterialPtr& material, int32_t matIndex, int32_t skinIndex);
  void SetSkin(int32_t skinindex);
  void SetSkinMaterials(int32_t skinIndex, const engine::MaterialPtr& material, const std::string& shadowPath);
  void SetSkinColor(const engine::MaterialPtr& material);
  // The host's object identity (none without a host).
  engine::ObjectId OnGetHostInstances() const;

  // The plane's body collider (what searchlights see).
  engine::Collider* BodyCollider() const;
  // The plane's model holder (its first sub-object).
  engine::Transform* ModelHolder() const;

  void OnDisable() override;

  // Own searchlight contacts are of no use to a host: the host's zone ignores its children.
  // Remembered here so that leaving the fleet (or the pool) lifts it again.
  engine::Ref<engine::Collider> ignoredSearchlight;

 private:
  engine::Routine SettleTrail();

  ::ShootedStatus shootedStatus_ = ::ShootedStatus::Alive;
  engine::RoutineId trailRoutine_ = 0;
  bool trailPending_ = false;
};

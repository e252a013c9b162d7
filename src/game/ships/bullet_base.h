// BulletBase: a homing bullet, fired by a host from one of its child planes at one plane of an
// enemy fleet. It accelerates, flies straight at its target's current position every frame and
// hits within 0.05 units: the hit destroys the target and credits the firing host. It never
// misses in flight; it only vanishes when its target disappears first. Pooled by template key.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/ships/res_mono_base.h"
#include "game/ships/bullet_renderers.h"
#include "game/ships/bullet_target_transform.h"
#include "game/ships/ship_interfaces.h"

namespace engine {
class TrailRenderer;
}  // namespace engine
class SkyhullBase;

class BulletBase : public ResMonoBase {
 public:
  // An interface of a component, held weakly: it reads as null once that component is gone.
  template <class I>
  class InterfaceRef {
   public:
    InterfaceRef() = default;
    // The first live component of `object` that implements I (none when there is none).
    static InterfaceRef On(const engine::SceneObject& object);

    I* Get() const { return owner_ ? ptr_ : nullptr; }

   private:
    engine::Ref<engine::Component> owner_;
    I* ptr_ = nullptr;
  };

  // A bullet within this distance of its target's position has hit it.
  static constexpr float kHitDistance = 0.05f;

  // --- Fields, in the design's order -----------------------------------------------------
  TargetTransform targetTran;                   // the current target; empty while pooled
  InterfaceRef<ICanBeShooted> canBeShooted;     // the target host; only while the target is a host
  InterfaceRef<IShootedStatus> shootedStatus;   // the target host's mark; likewise
  engine::Ref<engine::TrailRenderer> trailRen;
  engine::Ref<CombatParticleSystem> trailPs;
  engine::Ref<CombatMeshRenderer> psRenderer;   // draws the trail particles
  engine::Ref<CombatMeshRenderer> meshRenderer;  // the bullet body
  engine::Ref<SkyhullBase> SkyhullFireHost;     // the host that fired
  float speed = 5.0f;                            // units per second
  float maxSpeed = 80.0f;                        // acceleration stops once speed exceeds it
  float acceSpeed = 5.0f;                        // units per second squared

  // The firing ship's colours: particle start colour from the palette, body and trail materials.
  void SetColor(int32_t matIndex);
  // Arms the bullet: speeds from the firing host's fire skill (SkyhullFireHost must be set), the
  // target, and the target host's interfaces when the target is a host.
  void SetTarget(const TargetTransform& targetTran);
  // Back to the bullet pool, forgetting host and target; nothing while the game is in Over (the
  // match world is being torn down and destroys it).
  void OnBeDestroy();

  // One homing step in the frame step (none in Over).
  void Update() override;

 private:
  // A bare host that came back to life (revived, or allowed a child by the tuning flag) is
  // asked again for its next plane.
  void Retarget();
  // Every enabled IOnDestroy of the target's object is told that the firing host destroyed it.
  void Hit(engine::SceneObject& target);

  // Reused by every hit, so a hit allocates nothing once the bullet has hit once.
  std::vector<engine::Ref<engine::Component>> hitList_;
};

template <class I>
BulletBase::InterfaceRef<I> BulletBase::InterfaceRef<I>::On(const engine::SceneObject& object) {
  InterfaceRef found;
  for (const auto& c : object.components()) {
    if (c->destroying()) continue;
    if (I* i = dynamic_cast<I*>(c.get())) {
      found.owner_ = c.get();
      found.ptr_ = i;
      break;
    }
  }
  return found;
}

// SkyhullChild: joining a fleet, appearance, and being shot down.
#include "game/ships/skyhull_child.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/trail_renderer.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/event/game_feedback.h"
#include "game/ships/ship_factory.h"
#include "game/data/main_config.h"
#include "game/ships/shadow_base.h"
#include "game/ships/skin_base.h"
#include "game/ships/bullet_base.h"
#include "game/ships/food_base.h"
#include "game/ships/ship_context.h"
#include "game/ships/skyhull_base.h"

using engine::Vector3;

// Prepares a plane for its host, including one that has been used before, so state left from an
// earlier flight is overwritten here. A null host is accepted and gives an empty shadow path.
void SkyhullChild::Init(SkyhullBase* host, const engine::MaterialPtr& material, int32_t matIndex, int32_t skinIndex) {
  skyhullBase = host;
  // Without a config the plane keeps the foodRate it already has.
  if (SkyhullConfig* sc = ShipContext::Skyhull()) foodRate = sc->AirChildFoodRate;
  SetSkinMaterials(skinIndex, material, host ? host->cfg.shadowPath : std::string());
  // A plane that was shot down was marked Deading by ShotBullet. Without this reset the fleet's
  // target search would pass over it for good.
  ShootedStatus(::ShootedStatus::Alive);
  if (engine::TrailRenderer* tr = trail.Get()) {
    MainConfig* mc = ShipContext::Main();
    tr->startColor(mc ? mc->GetUIColor(matIndex).LightColor : engine::Color::white());
    tr->endColor(engine::Color::white().WithAlpha(0.0f));
    // Drops the points recorded earlier, which would otherwise be drawn as a streak to the plane's
    // new place.
    tr->Clear();
  }
  // Stopping scans every routine of the run: only when one of ours is still pending.
  if (trailPending_) StopRoutine(trailRoutine_);
  trailPending_ = true;
  trailRoutine_ = StartRoutine(SettleTrail());
}

// OnBeDestroy sets the trail time to 0, so a reused plane shows no trail until this delay has
// passed. Lowering the flag tells the next Init that there is no routine left to stop.
engine::Routine SkyhullChild::SettleTrail() {
  co_await engine::WaitForSeconds{kTrailSettleDelay};
  trailPending_ = false;
  if (engine::TrailRenderer* tr = trail.Get()) tr->time(kTrailTime);
}

void SkyhullChild::OnDisable() {
  // Deactivation (the pool) stops this object's routines.
  trailPending_ = false;
}

// The old model goes back before the new one is looked up. If the row, factory, holder or spawned
// model is missing, the plane is left without a model and skinBase stays null.
void SkyhullChild::SetSkin(int32_t skinindex) {
  if (SkinBase* old = skinBase.Get()) old->Recycle();
  skinBase = nullptr;
  SkyhullConfig* sc = ShipContext::Skyhull();
  ShipFactory* factory = ShipContext::Factory();
  const SkyhullConfigStruct* row = sc ? sc->GetRow(skinindex) : nullptr;
  engine::Transform* holder = ModelHolder();
  if (!row || !factory || !holder) return;
  SkinBase* model = factory->SkinResFactory.SpawnObject(row->skinChildPath, true);
  if (!model) return;
  engine::Transform& mt = model->transform();
  // The local values are all set after parenting, so the model sits exactly on the holder whatever
  // transform it had before.
  mt.SetParent(holder, false);
  mt.localPosition(Vector3::zero());
  mt.localScale(Vector3::one());
  mt.localRotation(engine::Quaternion::identity());
  skinBase = model;
}

void SkyhullChild::SetSkinMaterials(int32_t skinIndex, const engine::MaterialPtr& material,
                                    const std::string& shadowPath) {
  // The model must come first, since SetSkinColor works on whatever skinBase holds at that moment.
  SetSkin(skinIndex);
  SetSkinColor(material);
  if (ShadowBase* old = shadowBase.Get()) old->Recycle();
  shadowBase = nullptr;
  if (ShipFactory* factory = ShipContext::Factory()) shadowBase = factory->CreatShadow(shadowPath, &transform());
}

void SkyhullChild::SetSkinColor(const engine::MaterialPtr& material) {
  if (SkinBase* model = skinBase.Get()) model->SetMaterial(material);
}

// The host is used for the event, removal from the fleet and the food drop, so the reference is
// cleared only after those. The killer matters here only for the haptic.
void SkyhullChild::OnBeDestroy(SkyhullBase* killer, const std::string& killerName) {
  if (engine::TrailRenderer* tr = trail.Get()) {
    tr->Clear();
    tr->time(0.0f);
  }
  if (killer && killer->IsPlayer()) {
    ShipContext::Haptic();
  }
  ShipFactory* factory = ShipContext::Factory();
  engine::Transform& tf = transform();
  const Vector3 pos = tf.position();
  if (SkyhullBase* host = skyhullBase.Get()) {
    EventDispatchSync::EventDispatch::Dispatch<GameFeedback>(
        EventDispatchSync::EventConst::ChildDestroyed, GameFeedback{pos, host->MaterialIndex(), host->IsPlayer()});
    host->RemoveSkyhullChild(this);
    engine::Random& random = engine::Engine::Get().random();
    // With a foodRate of 50, rolls up to 50 drop a piece and higher ones do not. The roll is drawn
    // even when the factory or config is missing.
    const int32_t roll = random.Range(1, 101);
    SkyhullConfig* sc = ShipContext::Skyhull();
    if (foodRate >= roll && factory && sc) {
      // Drawn in the order the aim is written: sideways first, then ahead.
      const float side = random.Range(-1.0f, 1.0f);
      const float ahead = random.Range(sc->AirDeadFoodDistance.x, sc->AirDeadFoodDistance.y);
      // The sideways part follows the world's right axis, not the plane's. From (10, 0, 0) facing
      // along z, a side of 0.5 and an ahead of 4 aim at (10.5, 0, 4).
      const Vector3 aim = pos + Vector3::right() * side + tf.forward().normalized() * ahead;
      if (FoodBase* food = factory->CreatFood(pos, aim)) {
        food->transform().localScale(Vector3::one());
        food->SetColor(host->MaterialIndex());
      }
    }
  }
  // From here OnGetAirHost returns null, which makes OnShooterStay ignore this plane.
  skyhullBase = nullptr;
  if (!factory) return;
  factory->SpawnPar(pos, Vector3::one() * kBoomScale, SkyhullBase::kBoomEffPath);
  if (ShadowBase* shadow = shadowBase.Get()) shadow->Recycle();
  if (SkinBase* model = skinBase.Get()) model->Recycle();
  // Cleared so that the next Init does not recycle a shadow or model that may by then belong to
  // another plane.
  shadowBase = nullptr;
  skinBase = nullptr;
  // This stays last: once handed back, the plane may be given out again and must not be touched
  // here.
  factory->SkyhullChildFactory.Recycle(ResPath, this);
}

TargetTransform SkyhullChild::OnGetTransform() {
  if (SkyhullBase* host = skyhullBase.Get()) return host->OnGetTransform();
  return TargetTransform();
}

SkyhullBase* SkyhullChild::OnGetAirHost() { return skyhullBase.Get(); }

engine::ObjectId SkyhullChild::OnGetHostInstances() const {
  SkyhullBase* host = skyhullBase.Get();
  return host ? host->gameObject().id() : engine::ObjectId{};
}

engine::Collider* SkyhullChild::BodyCollider() const { return gameObject().GetComponent<engine::Collider>(); }

// Relies on the order of sub-objects: the model holder must stay at index 0, or SetSkin will
// attach models to the wrong object.
engine::Transform* SkyhullChild::ModelHolder() const { return transform().GetChild(0); }

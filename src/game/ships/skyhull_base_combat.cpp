// SkyhullBase: eating, choosing targets, shooting, and destruction.
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/event/game_feedback.h"
#include "game/ships/ship_factory.h"
#include "game/ships/bullet_base.h"
#include "game/ships/food_base.h"
#include "game/ships/ship_context.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_child.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using engine::Vector3;
using GS = SBGameStatus::GameStatus;

namespace {

// Two fleets of at least this many children that overlap hold their fire.
constexpr int32_t kBigFleet = 10;
constexpr std::string_view kFoodPrefix = "Food";

}  // namespace

// The name prefix is tested first, so the component lookup runs only for objects whose name starts
// with "Food". FoodOf may still return null, and a piece in a status other than OnGround is left
// alone.
void SkyhullBase::OnEatFood(engine::Collider& other) {
  engine::SceneObject& obj = other.gameObject();
  if (!std::string_view(obj.name()).starts_with(kFoodPrefix)) return;
  FoodBase* food = FoodOf(other);
  if (food && food->foodStatus == FoodBase::FoodStatus::OnGround) food->OnEated(this);
}

// Looks the piece up in a small table indexed by the collider's serial modulo kKnownFoodSlots. A
// miss falls through to the parent search, and two serials that share a slot simply replace each
// other.
FoodBase* SkyhullBase::FoodOf(engine::Collider& other) {
  // As ShootedOf: a remembered piece on the collider's own object, alive and not being
  // destroyed, is still the first its object answers with.
  const uint32_t key = other.id().serial;
  if (knownFood_.empty()) knownFood_.resize(kKnownFoodSlots);
  KnownFood& slot = knownFood_[key % kKnownFoodSlots];
  // The full serial is compared because different colliders can land in the same slot. Key 0 never
  // counts as a hit.
  if (slot.serial == key && key != 0) {
    if (FoodBase* food = slot.food.Get(); food && !food->destroying()) return food;
    slot = KnownFood{};
  }
  FoodBase* food = other.gameObject().GetComponentInParent<FoodBase>();
  // A piece found on a parent object is returned but not remembered, because the reasoning above
  // holds only for the collider's own object. A failed search leaves the slot as it was.
  if (food != nullptr && &food->gameObject() == &other.gameObject()) slot = KnownFood{key, engine::Ref<FoodBase>(food)};
  return food;
}

// Answers whether OnGetTransform would find a target, without building the record. The two must
// use the same conditions: a fleet whose listed children are all Deading offers nothing, even if
// the host itself is Alive.
bool SkyhullBase::OffersTarget() const {
  for (size_t i = skyhullChildrenList.size(); i-- > 0;) {
    const SkyhullChild* child = skyhullChildrenList[i].Get();
    if (child && child->ShootedStatus() == ::ShootedStatus::Alive) return true;
  }
  return skyhullChildrenList.empty() && ShootedStatus() == ::ShootedStatus::Alive;
}

TargetTransform SkyhullBase::OnGetTransform() {
  TargetTransform target;
  // Newest first, and never a plane that already has a bullet on its way.
  for (size_t i = skyhullChildrenList.size(); i-- > 0;) {
    SkyhullChild* child = skyhullChildrenList[i].Get();
    if (!child || child->ShootedStatus() != ::ShootedStatus::Alive) continue;
    target.SkyhullType = ::SkyhullType::SkyhullChild;
    target.Target = &child->transform();
    return target;
  }
  // The host becomes a target only when its child list is empty. If children are listed but none
  // is Alive, the record is returned just as it was constructed.
  if (skyhullChildrenList.empty() && ShootedStatus() == ::ShootedStatus::Alive) {
    target.SkyhullType = ::SkyhullType::SkyhullHost;
    target.Target = &transform();
  }
  return target;
}

// Works like FoodOf, but for the ICanBeShooted interface. The table also keeps the owning
// component, because that is what tells whether the stored interface pointer may still be used.
ICanBeShooted* SkyhullBase::ShootedOf(engine::Collider& other) {
  // Serials are never reused, and a collider never changes object. While the remembered
  // component is alive and not being destroyed it is still the first of its object's to
  // answer (components are only added after it), and its object is searched before any parent.
  const uint32_t key = other.id().serial;
  if (knownShooted_.empty()) knownShooted_.resize(kKnownShootedSlots);
  KnownShooted& slot = knownShooted_[key % kKnownShootedSlots];
  if (slot.serial == key && key != 0) {
    if (engine::Component* owner = slot.owner.Get(); owner && !owner->destroying()) return slot.shooted;
    slot = KnownShooted{};
  }
  ICanBeShooted* shooted = other.gameObject().GetComponentInParent<ICanBeShooted>();
  // A cross-cast from the interface to the component that implements it. A null result of the
  // search gives a null owner, so nothing is remembered and null is returned.
  auto* owner = dynamic_cast<engine::Component*>(shooted);
  if (owner != nullptr && &owner->gameObject() == &other.gameObject())
    slot = KnownShooted{key, engine::Ref<engine::Component>(owner), shooted};
  return shooted;
}

void SkyhullBase::OnShooterStay(engine::Collider& other) {
  ICanBeShooted* shooted = ShootedOf(other);
  if (!shooted) return;  // not a plane: the zone's layers should have kept it out
  SkyhullBase* host = shooted->OnGetAirHost();
  if (!host) return;  // a plane between fleets
  // This comes before the game status check, so the hook is told about an enemy contact in every
  // status. Contacts with the ship's own fleet never reach it.
  if (host != this) OnShooterEnterOrExit(host->ShootedStatus() != ::ShootedStatus::Deading);

  const GS gs = ShipContext::Status();
  if (gs == GS::Over || gs == GS::OverLoading || host == this) return;
  // A plane's record is its host's (and a host's its own).
  if (!host->OffersTarget()) return;

  // With radii 6 and 4 and a percentage of 0.8, no shot is fired at a distance of 8 or less.
  // Without a config the percentage is 1, so the limit is the plain sum of the radii.
  if (host->childAirPlaneCount() >= kBigFleet) {
    SkyhullConfig* sc = ShipContext::Skyhull();
    const float percentage = sc ? sc->CirclePercentage : 1.0f;
    const float d = Vector3::Distance(host->transform().position(), transform().position());
    if (d <= (host->GetChildRadius() + GetChildRadius()) * percentage) {
      OnCirclePercentageReturn();
      return;
    }
  }
  const float now = static_cast<float>(engine::Engine::Get().clock().realtimeSinceStartup());
  // All contacts in the zone share this one timer, so the first contact handled after the cooldown
  // gets the shot. The timer restarts after the call to Shoot, whether or not a bullet came out.
  if (now - shootTimer >= shootDymCD) {
    Shoot(shooted);
    shootTimer = now;
  }
}

// Clears the enemy state whichever collider left. If another enemy is still inside, its next
// OnShooterStay sets it again.
void SkyhullBase::OnShooterExit(engine::Collider& other) { OnShooterEnterOrExit(false); }

// The children take turns as the gun, and a host without children cannot shoot.
void SkyhullBase::Shoot(ICanBeShooted* shooted) {
  const int32_t n = childAirPlaneCount();
  if (n == 0 || !shooted) return;
  shootIndex += 1;
  // With three children the index runs 0, 1, 2, 0. Testing with >= also brings back an index left
  // too high after the fleet has shrunk.
  if (shootIndex >= n) shootIndex = 0;
  // A child passes this question to its host, so the bullet may go to a different plane than the
  // one that touched the zone.
  TargetTransform target = shooted->OnGetTransform();
  SkyhullChild* gun = skyhullChildrenList[static_cast<size_t>(shootIndex)].Get();
  if (target.Target && gun) ShotBullet(target, gun->transform().position());
}

void SkyhullBase::ShotBullet(const TargetTransform& targetTran, Vector3 pos) {
  engine::Transform* aim = targetTran.Target.Get();
  if (!aim) return;
  // The plane is marked when the shot is fired, not when it hits. OnGetTransform accepts only
  // Alive planes, so the next shot picks another one.
  if (IShootedStatus* marked = aim->gameObject().GetComponent<IShootedStatus>())
    marked->ShootedStatus(::ShootedStatus::Deading);
  ShipFactory* factory = ShipContext::Factory();
  if (!factory) return;
  BulletBase* bullet = factory->BulletBaseFactory.SpawnObject(cfg.bulletPath, true);
  if (!bullet) return;
  bullet->SkyhullFireHost = this;
  bullet->transform().position(pos);
  bullet->SetColor(MaterialIndex());
  bullet->SetTarget(targetTran);
  EventDispatch::Dispatch<GameFeedback>(EventConst::ShotFired, GameFeedback{pos, MaterialIndex(), IsPlayer()});
}

// Does nothing while children are still listed; the host can be destroyed only after its fleet is
// gone.
void SkyhullBase::OnBeDestroy(SkyhullBase* killer, const std::string& killerName) {
  if (!skyhullChildrenList.empty()) return;
  ChaseAir = nullptr;
  DeadNum += 1;
  engine::Transform& tf = transform();
  const Vector3 pos = tf.position();
  const Vector3 forward = tf.forward();
  ShipFactory* factory = ShipContext::Factory();
  if (factory) {
    factory->SpawnPar(pos + forward * 0.5f, Vector3::one(), kBoomEffPath);
    if (SkyhullConfig* sc = ShipContext::Skyhull()) {
      // The food lands on the line of flight. A ship at the origin facing along z with a draw of 3
      // leaves it at z = 3, while the explosion sits at z = 0.5.
      const float ahead = engine::Engine::Get().random().Range(sc->AirDeadFoodDistance.x, sc->AirDeadFoodDistance.y);
      factory->SpawnCircleFood(pos + forward.normalized() * ahead, MaterialIndex());
    }
  }
  // Every killer gets the count, but only a player's kill sends the kill info and kill UI events
  // below. UpdateKillLeft goes out even without a killer.
  if (killer) killer->KillNum(killer->KillNum() + 1);
  EventDispatch::Dispatch<GameFeedback>(EventConst::HostDestroyed, GameFeedback{pos, MaterialIndex(), IsPlayer()});
  EventDispatch::Dispatch<std::any>(EventConst::UpdateKillLeft, std::any(int32_t{0}));
  if (killer && killer->IsPlayer()) {
    EventDispatch::Dispatch<KillInfo>(EventConst::UpdateKillInfo,
                                      KillInfo(killerName, UserName(), killer->uIColor.LightColor, uIColor.LightColor));
    EventDispatch::Dispatch<std::any>(EventConst::UpdatePlayerKillUI, std::any(int32_t{0}));
  }
}

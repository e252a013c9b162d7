// BulletBase: arming, homing, hitting and returning to the pool.
#include "game/ships/bullet_base.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/render/trail_renderer.h"
#include "game/ships/ship_factory.h"
#include "game/data/main_config.h"
#include "game/ships/ship_context.h"
#include "game/ships/skyhull_base.h"
#include "game/data/shop_skill_config.h"

using engine::Vector3;

namespace {

// The speeds a bullet starts with: the player's bought attack-rate level, or the fire skill of
// a bot's difficulty row; every bullet's top speed is the shop table's.
struct FireSpeeds {
  float speed;
  float acceSpeed;
  float maxSpeed;
};

// Nothing (the bullet's current values stay) when a table or the bot's row is missing.
bool FireSpeedsOf(const SkyhullBase& host, FireSpeeds& out) {
  const ShopSkillConfig* shop = ShipContext::ShopSkill();
  if (!shop) return false;
  const ShopSkillConfig::SkillProperty* skill = nullptr;
  if (host.IsPlayer()) {
    skill = &shop->GetCurrentSkill(ShopSkillType::SkillAttackRate);
  } else {
    skill = host.BotFireSkill();
  }
  if (!skill) return false;
  out = {skill->value, skill->value2, shop->bulletMaxSpeed};
  return true;
}

}  // namespace

void BulletBase::SetColor(int32_t matIndex) {
  const MainConfig* cfg = ShipContext::Main();
  if (!cfg) {
    engine::Log::Warning("BulletBase: SetColor without the arena table; colours unchanged");
    return;
  }
  if (auto* ps = trailPs.Get()) ps->startColor(cfg->GetUIColor(matIndex).LightColor);
  if (auto* body = meshRenderer.Get()) body->material(cfg->GetBulletMaterial(matIndex));
  const engine::MaterialPtr trailMat = cfg->GetBulletTralMaterial(matIndex);
  if (auto* ps = psRenderer.Get()) ps->material(trailMat);
  if (auto* trail = trailRen.Get()) trail->material(trailMat);
}

void BulletBase::SetTarget(const TargetTransform& target) {
  SkyhullBase* host = SkyhullFireHost.Get();
  FireSpeeds fire{};
  if (host && FireSpeedsOf(*host, fire)) {
    speed = fire.speed;
    acceSpeed = fire.acceSpeed;
    maxSpeed = fire.maxSpeed;
  } else {
    engine::Log::Warning(host ? "BulletBase: no fire skill for \"" + host->UserName() + "\"; speeds unchanged"
                              : std::string("BulletBase: SetTarget before the firing host was set; speeds unchanged"));
  }
  targetTran = target;
  canBeShooted = {};
  shootedStatus = {};
  if (targetTran.SkyhullType == ::SkyhullType::SkyhullHost) {
    if (engine::Transform* aim = targetTran.Target.Get()) {
      canBeShooted = InterfaceRef<ICanBeShooted>::On(aim->gameObject());
      shootedStatus = InterfaceRef<IShootedStatus>::On(aim->gameObject());
    }
  }
}

void BulletBase::Update() {
  // The match world is being torn down with every bullet in it: nothing flies or hits again.
  if (ShipContext::Status() == SBGameStatus::GameStatus::Over) return;
  if (!targetTran.HasTarget()) {
    OnBeDestroy();
    return;
  }
  Retarget();
  engine::Transform* aim = targetTran.Target.Get();
  if (!aim || !aim->gameObject().activeInHierarchy()) {
    OnBeDestroy();
    return;
  }

  engine::Engine& engine = engine::Engine::Get();
  const float dt = engine.clock().deltaTime();
  // Tested before the increase, so the top speed ends up to one frame's increase above maxSpeed.
  if (speed <= maxSpeed) speed += dt * acceSpeed;

  engine::Transform& tf = transform();
  const Vector3 goal = aim->position();
  const Vector3 pos = Vector3::MoveTowards(tf.position(), goal, dt * speed);
  tf.position(pos);
  // Facing the target is only drawn (a bullet hits by distance): without a window it does not turn.
  if (!engine.options().headless) tf.LookAt(goal);
  if (Vector3::Distance(pos, goal) <= kHitDistance) {
    Hit(aim->gameObject());
    OnBeDestroy();
  }
}

void BulletBase::Retarget() {
  if (targetTran.SkyhullType != ::SkyhullType::SkyhullHost) return;
  IShootedStatus* status = shootedStatus.Get();
  ICanBeShooted* host = canBeShooted.Get();
  if (!status || !host || status->ShootedStatus() != ::ShootedStatus::Alive) return;

  targetTran = host->OnGetTransform();
  canBeShooted = {};
  shootedStatus = {};
  engine::Transform* aim = targetTran.Target.Get();
  if (!aim) return;
  // The new plane is marked as a fired-at one would be, so no second bullet is sent after it
  // and a revived host is not shot at twice.
  InterfaceRef<IShootedStatus> mark = InterfaceRef<IShootedStatus>::On(aim->gameObject());
  if (IShootedStatus* m = mark.Get()) m->ShootedStatus(::ShootedStatus::Deading);
  if (targetTran.SkyhullType == ::SkyhullType::SkyhullHost) {
    canBeShooted = InterfaceRef<ICanBeShooted>::On(aim->gameObject());
    shootedStatus = mark;
  }
}

void BulletBase::Hit(engine::SceneObject& target) {
  SkyhullBase* killer = SkyhullFireHost.Get();
  const std::string killerName = killer ? killer->UserName() : std::string();
  // Listed first: a destruction may add or remove components of the object it is told about.
  hitList_.clear();
  for (const auto& c : target.components())
    if (c->enabled() && !c->destroying() && dynamic_cast<IOnDestroy*>(c.get())) hitList_.emplace_back(c.get());
  for (const auto& ref : hitList_)
    if (auto* victim = dynamic_cast<IOnDestroy*>(ref.Get())) victim->OnBeDestroy(killer, killerName);
  hitList_.clear();
}

void BulletBase::OnBeDestroy() {
  if (ShipContext::Status() == SBGameStatus::GameStatus::Over) return;
  SkyhullFireHost = nullptr;
  canBeShooted = {};
  shootedStatus = {};
  targetTran.Close();
  if (auto* trail = trailRen.Get()) trail->Clear();
  if (auto* ps = trailPs.Get()) ps->Clear();
  if (const ShopSkillConfig* shop = ShipContext::ShopSkill())
    speed = shop->GetCurrentSkill(ShopSkillType::SkillAttackRate).value;

  if (ShipFactory* factory = ShipContext::Factory()) factory->BulletBaseFactory.Recycle(ResPath, this);
  // Outside a match factory (or refused by it) the bullet still must stop flying.
  if (gameObject().activeSelf()) gameObject().SetActive(false);
}

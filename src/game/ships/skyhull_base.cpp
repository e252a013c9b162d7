// SkyhullBase: creation, the fixed step (movement, formation, arena edge, searchlight growth),
// the chase, the score and what follows from it, the fleet's growth, and appearance.
// Eating, shooting and destruction are in skyhull_base_combat.cpp.
#include "game/ships/skyhull_base.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/tween/tween_manager.h"
#include "game/ships/ship_factory.h"
#include "game/data/main_config.h"
#include "game/ships/shadow_base.h"
#include "game/ships/skin_base.h"
#include "game/ships/fleet_math.h"
#include "game/ships/name_label.h"
#include "game/ships/ship_context.h"
#include "game/ships/skyhull_child.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using engine::Quaternion;
using engine::Vector3;
using GS = SBGameStatus::GameStatus;

namespace {

// The chase test: a host ahead of this one, within this band of distance and bearing.
constexpr float kChaseMinDistance = 4.0f;
constexpr float kChaseMaxDistance = 10.0f;
constexpr float kChaseHalfAngle = 20.0f;
constexpr float kChaseLerp = 0.1f;
// A child turns at most this far towards its heading per fixed step.
constexpr float kChildTurnDegrees = 10.0f;
// Formation rings: radii 0.1, 0.2, ... below this, and rows of the alternative wedge.
constexpr float kRingStep = 0.1f;
constexpr float kRingLimit = 8.0f;
constexpr int32_t kWedgeRows = 39;

}  // namespace

SkyhullBase::SkyhullBase() = default;
SkyhullBase::~SkyhullBase() = default;

// --- Creation --------------------------------------------------------------------------------

void SkyhullBase::Awake() {
  drawn_ = !engine::Engine::Get().options().headless;
  SkyhullConfig* sc = ShipContext::Skyhull();
  if (sc) triangleOffset = sc->TariangleOffSet;
  InitCircleOffset();

  if (!SkyhullCollider) {
    if (engine::Transform* holder = ModelHolder()) SkyhullCollider = holder->gameObject().GetComponent<engine::SphereCollider>();
  }
  // The ship's own body sits inside its searchlight: that pair must never report.
  if (SkyhullCollider && shooterCollider)
    engine::Engine::Get().physics().IgnoreCollision(*SkyhullCollider, *shooterCollider, true);

  if (engine::SphereCollider* eat = FoodCollider.Get())
    TriggerRelay::Add(eat->gameObject())->StayAction = TriggerRelay::TriggerAction(this, &SkyhullBase::OnEatFood);
  if (engine::Collider* zone = shooterCollider.Get()) {
    TriggerRelay* relay = TriggerRelay::Add(zone->gameObject());
    relay->StayAction = TriggerRelay::TriggerAction(this, &SkyhullBase::OnShooterStay);
    relay->ExitAction = TriggerRelay::TriggerAction(this, &SkyhullBase::OnShooterExit);
  }
  if (NameLabel* label = texNickName.Get()) label->fontSize = kNameFontSize;
  if (sc) childSpeed = sc->skyhullChildSpeed;
  SetScore();
}

void SkyhullBase::SetCircleRadius(float rad) {
  const int32_t count = static_cast<int32_t>(rad * 4.0f);
  if (count <= 0) return;
  engine::Random& random = engine::Engine::Get().random();
  const float step = 2.0f * engine::Mathf::PI / static_cast<float>(count);
  for (int32_t k = 1; k <= count; ++k) {
    const float a = step * static_cast<float>(k);
    // Drawn x, y, z in that order, as the point is written.
    const float jx = random.Range(-0.5f, 0.5f);
    const float jy = random.Range(-0.2f, 0.2f);
    const float jz = random.Range(-0.5f, 0.5f);
    trianglePointList.emplace_back(std::cos(a) * rad + jx, jy, std::sin(a) * rad + jz);
  }
}

void SkyhullBase::InitCircleOffset() {
  trianglePointList.clear();
  trianglePointList.reserve(kFormationPointCount);
  // rad is accumulated in 32-bit floats on purpose: the ring sizes (and so the 1,252 points)
  // follow from its rounding.
  for (float rad = kRingStep; rad < kRingLimit; rad += kRingStep) SetCircleRadius(rad);
}

void SkyhullBase::InitTriangleOffset() {
  trianglePointList.clear();
  engine::Random& random = engine::Engine::Get().random();
  for (int32_t i = 1; i <= kWedgeRows; ++i) {
    for (int32_t c = -(i - 1); c <= i - 1; ++c) {
      const float x = triangleOffset * static_cast<float>(c) * 0.8f;
      const float y = random.Range(-0.4f, 0.3f);
      trianglePointList.emplace_back(x, y, -triangleOffset * static_cast<float>(i));
    }
  }
}

engine::Transform* SkyhullBase::ModelHolder() const { return transform().GetChild(0); }

// --- Fixed step ------------------------------------------------------------------------------

void SkyhullBase::FixedUpdate() {
  const GS gs = ShipContext::Status();
  if (gs == GS::Over) return;
  engine::Engine& e = engine::Engine::Get();
  const float dt = e.clock().fixedDeltaTime();
  engine::Transform& tf = transform();

  if (status == SkyhullStatus::Alive && gs != GS::OverLoading) {
    UpdateSpeed();
    Vector3 flat = tf.forward();
    flat.y = 0.0f;
    tf.position(tf.position() + flat.normalized() * (dt * speed));
  }
  orgin = tf.forward() * forwardDistance;
  UpdateFormation(gs == GS::Play, static_cast<float>(e.clock().time()), dt);

  if (MainConfig* mc = ShipContext::Main()) {
    const Vector3 p = tf.position();
    if (p.magnitude() > mc->currentRadius) tf.position(p.normalized() * mc->currentRadius);
  }
  const int32_t n = childAirPlaneCount();
  if (n != 0 && n % 10 == 0) GrowShooterCollider();
}

// The formation's frame for a step: the host's pose does not change while its children move.
struct SkyhullBase::FormationFrame {
  engine::Matrix4x4 toWorld;
  Vector3 up, forward, sway, still;
  float follow, cosHalfTurn;
  const float* waves;  // sin(time + i * 0.1) for formation point i, for each of the fleet's planes
};

namespace {

// sin(time + i * 0.1) for the first `count` formation points (at most every point): the same
// for every fleet in a step, so made once per step rather than once per plane (the values are
// those of the per-plane call), and only as far as the largest fleet of the step reaches: a
// match's fleets hold a hundred planes or so, not the thousand and more there are points for.
// Used from the main thread only, like the rest of the match.
const float* FormationWaves(float time, size_t count) {
  static std::vector<float> waves(SkyhullBase::kFormationPointCount);
  static float wavesTime = std::numeric_limits<float>::quiet_NaN();
  static size_t wavesMade = 0;
  if (!(time == wavesTime)) {
    wavesTime = time;
    wavesMade = 0;
  }
  for (const size_t n = std::min(count, waves.size()); wavesMade < n; ++wavesMade)
    waves[wavesMade] = std::sin(time + static_cast<float>(wavesMade) * 0.1f);
  return waves.data();
}

}  // namespace

SkyhullBase::FormationFrame SkyhullBase::FrameForFormation(float time, float dt) const {
  const engine::Transform& tf = transform();
  FormationFrame f;
  f.toWorld = tf.localToWorldMatrix();
  f.up = Vector3::up();
  f.forward = tf.forward();
  f.sway = tf.right() * (std::cos(time) * densityFatorX);
  f.still = orgin + f.up * (std::sin(time) * densityFatorY) + f.sway;
  f.follow = dt * childSpeed;
  f.cosHalfTurn = FleetMath::CosHalfAngle(kChildTurnDegrees);
  f.waves = FormationWaves(time, skyhullChildrenList.size());
  return f;
}

inline Vector3 SkyhullBase::FormationOrigin(const FormationFrame& f, bool inPlay, float time, size_t i) const {
  if (!inPlay) return f.still;
  const float s = i < static_cast<size_t>(kFormationPointCount) ? f.waves[i] : std::sin(time + static_cast<float>(i) * 0.1f);
  return orgin + f.up * (s * densityFatorY) + f.sway - f.forward * (s * densityFatorZ);
}

void SkyhullBase::UpdateFormation(bool inPlay, float time, float dt) {
  if (skyhullChildrenList.empty()) return;
  if (childTransforms_.size() != skyhullChildrenList.size() || childAtRoot_.size() != childTransforms_.size())
    RefreshChildTransforms();
  if (childrenOffRoot_ != 0) {
    UpdateFormationInTurn(inPlay, time, dt);
    return;
  }
  // Every plane is at the scene root (the pool makes them there), where local is world, and
  // each one's step reads only itself: the live planes are laid out by axis, then stepped
  // four at a time, with the poses of one plane after the other.
  const FormationFrame f = FrameForFormation(time, dt);
  size_t last = 0;
  const size_t live = LayOutFormation(f, time, last);
  if (live == 0) return;
  FleetMath::FormationShared shared;
  shared.toWorld = f.toWorld;
  shared.orgin = orgin;
  shared.up = f.up;
  shared.forward = f.forward;
  shared.sway = f.sway;
  shared.still = f.still;
  shared.densityY = densityFatorY;
  shared.densityZ = densityFatorZ;
  shared.follow = f.follow;
  shared.turnDegrees = kChildTurnDegrees;
  shared.cosHalfTurn = f.cosHalfTurn;
  shared.inPlay = inPlay;
  const FleetMath::FormationEnd end = FleetMath::StepFormation(shared, formation_, live);
  // The fleet's working fields end as the one-by-one walk leaves them: the last plane's.
  orginChild = FormationOrigin(f, inPlay, time, last);
  childAim = end.aim;
  childQua = end.look;
}

size_t SkyhullBase::LayOutFormation(const FormationFrame& f, float time, size_t& last) {
  const size_t n = std::min(skyhullChildrenList.size(), trianglePointList.size());
  FleetMath::FormationLanes& w = formation_;
  // Room for every plane and the idle lanes of a last group of four.
  const size_t room = (n + 3) / 4 * 4;
  if (w.groups.size() * 4 < room) w.Resize(room);
  const engine::ObjectRegistry* registry = engine::ObjectRegistry::live();
  // Plain pointers: the stores below would otherwise make the compiler reload every vector's
  // data pointer after each one.
  const engine::Ref<SkyhullChild>* const children = skyhullChildrenList.data();
  engine::Transform* const* const transforms = childTransforms_.data();
  const Vector3* const points = trianglePointList.data();
  const float* const waves = f.waves;
  FleetMath::FormationGroup* group = w.groups.data();
  // No object is made or freed in this walk.
  const engine::ObjectRegistry::AliveView alive =
      registry != nullptr ? registry->aliveView() : engine::ObjectRegistry::AliveView{nullptr, 0};
  size_t live = 0, lane = 0, lastLive = 0;
  for (size_t i = 0; i < n; ++i) {
    // The planes' transforms and id slots lie apart in memory: ask for those a few steps
    // ahead early.
    if (i + 16 < n) {
      if (transforms[i + 16]) transforms[i + 16]->Prefetch();
      if (registry != nullptr) registry->Prefetch(children[i + 16].id());
    }
    // A live child's transform lives as long as it does: the id says whether it still does.
    if (children[i].unsafePointer() == nullptr || !alive.IsAlive(children[i].id())) continue;
    engine::Transform* const ct = transforms[i];
    const Vector3 from = ct->localPosition();
    const Quaternion turn = ct->localRotation();
    group->pointX[lane] = points[i].x;
    group->pointY[lane] = points[i].y;
    group->pointZ[lane] = points[i].z;
    group->wave[lane] = i < static_cast<size_t>(kFormationPointCount) ? waves[i] : std::sin(time + static_cast<float>(i) * 0.1f);
    group->fromX[lane] = from.x;
    group->fromY[lane] = from.y;
    group->fromZ[lane] = from.z;
    group->turnX[lane] = turn.x;
    group->turnY[lane] = turn.y;
    group->turnZ[lane] = turn.z;
    group->turnW[lane] = turn.w;
    group->transform[lane] = ct;
    ++live;
    lastLive = i;
    if (++lane == 4) {
      lane = 0;
      ++group;
    }
  }
  if (live != 0) last = lastLive;
  return live;
}

void SkyhullBase::UpdateFormationInTurn(bool inPlay, float time, float dt) {
  const FormationFrame f = FrameForFormation(time, dt);
  const size_t n = std::min(skyhullChildrenList.size(), trianglePointList.size());
  for (size_t i = 0; i < n; ++i) {
    if (!skyhullChildrenList[i]) continue;
    engine::Transform& ct = *childTransforms_[i];
    orginChild = FormationOrigin(f, inPlay, time, i);
    const Vector3 target = orginChild + f.toWorld.MultiplyPoint3x4(trianglePointList[i]);
    const bool atRoot = childAtRoot_[i] != 0;
    const Vector3 from = atRoot ? ct.localPosition() : ct.position();
    childAim = Vector3::Lerp(from, target, f.follow);
    childQua = FleetMath::LookRotation(childAim - from);
    if (atRoot) {
      ct.localPosition(childAim);
      ct.localRotation(FleetMath::TurnTowards(ct.localRotation(), childQua, kChildTurnDegrees, f.cosHalfTurn));
    } else {
      ct.SetPositionAndRotation(childAim, FleetMath::TurnTowards(ct.rotation(), childQua, kChildTurnDegrees, f.cosHalfTurn));
    }
  }
}

void SkyhullBase::RefreshChildTransforms() {
  childTransforms_.clear();
  childAtRoot_.clear();
  childrenOffRoot_ = 0;
  for (const engine::Ref<SkyhullChild>& ref : skyhullChildrenList) {
    SkyhullChild* child = ref.Get();
    childTransforms_.push_back(child ? &child->transform() : nullptr);
    const bool atRoot = child && !child->transform().parent();
    childAtRoot_.push_back(atRoot ? 1 : 0);
    childrenOffRoot_ += atRoot ? 0 : 1;
  }
}

void SkyhullBase::UpdateSpeed() {
  const Vector3 pos = transform().position();
  if (!ChaseAir) {
    speed = cfg.moveStructs.speed;
    ShipFactory* factory = ShipContext::Factory();
    if (!factory) return;
    const Vector3 forward = transform().forward();
    for (const engine::Ref<SkyhullBase>& ref : factory->skyhullPoolList) {
      SkyhullBase* other = ref.Get();
      if (!other || other == this || !other->gameObject().activeInHierarchy()) continue;
      disanceVec = other->transform().position() - pos;
      const float d = disanceVec.magnitude();
      if (d <= kChaseMinDistance || d >= kChaseMaxDistance) continue;
      disanceAngle = Vector3::SignedAngle(forward, disanceVec, Vector3::up());
      if (disanceAngle >= -kChaseHalfAngle && disanceAngle <= kChaseHalfAngle) {
        ChaseAir = &other->transform();
        break;
      }
    }
    return;
  }
  engine::Transform* chased = ChaseAir.Get();
  const float d = Vector3::Distance(chased->position(), pos);
  if (chased->gameObject().activeInHierarchy() && d > kChaseMinDistance && d < kChaseMaxDistance) {
    speed = engine::Mathf::Lerp(speed, cfg.moveStructs.chaseSpeed, kChaseLerp);
  } else {
    ChaseAir = nullptr;
  }
}

void SkyhullBase::GrowShooterCollider() {
  engine::Collider* zone = shooterCollider.Get();
  SkyhullConfig* sc = ShipContext::Skyhull();
  if (!zone || !sc) return;
  const float steps = static_cast<float>(childAirPlaneCount() / 10);
  zone->transform().localScale(shootterColliderScale + Vector3(0, 0, 1) * (sc->ShooterColliderZGrowSpeed * steps));
}

// --- Score and fleet -------------------------------------------------------------------------

void SkyhullBase::Score(int32_t value) {
  score = value;
  EventDispatch::Dispatch<std::any>(EventConst::UpdateUIRank, std::any(int32_t{0}));
}

void SkyhullBase::SetScore() {
  Score(childAirPlaneCount());
  // Up to ten children the base interval holds; beyond, it shrinks as 3.3 / score. Score 0
  // would divide by zero: the base interval applies, as the infinite quotient would give.
  const float tenth = static_cast<float>(score) * 0.1f;
  shootDymCD = tenth > 0.0f ? std::min(shootCD, shootCD / tenth) : shootCD;
  if (SkyhullConfig* sc = ShipContext::Skyhull()) {
    if (engine::SphereCollider* eat = FoodCollider.Get())
      eat->radius(sc->FoodColliderOrginRadius + sc->FoodColliderGrowSpeed * static_cast<float>(score));
  }
  forwardDistance = std::min(0.0f, static_cast<float>(score) * 0.01f - 1.0f);
}

void SkyhullBase::SpwnAirChilds(int32_t OrginCreatChildNum) {
  for (int32_t i = 0; i < OrginCreatChildNum; ++i) AddSkyhullChild();
}

void SkyhullBase::AddSkyhullChild() {
  const size_t count = skyhullChildrenList.size();
  if (count >= trianglePointList.size()) return;
  if (ShootedStatus() == ::ShootedStatus::Deading) {
    if (!ShipContext::PlayerReLiveDebug()) return;
    ShootedStatus(::ShootedStatus::Alive);
  }
  ShipFactory* factory = ShipContext::Factory();
  SkyhullConfig* sc = ShipContext::Skyhull();
  if (!factory || !sc) {
    engine::Log::Warning("SkyhullBase: no match factory or ship table; no child plane added");
    return;
  }
  SkyhullChild* child = factory->SkyhullChildFactory.SpawnObject(sc->ChildPath, true);
  if (!child) return;
  if (childTransforms_.size() != skyhullChildrenList.size() || childAtRoot_.size() != childTransforms_.size())
    RefreshChildTransforms();
  skyhullChildrenList.emplace_back(child);
  childTransforms_.push_back(&child->transform());
  childAtRoot_.push_back(child->transform().parent() ? 0 : 1);
  childrenOffRoot_ += childAtRoot_.back() ? 0 : 1;
  engine::Transform& tf = transform();
  child->transform().SetPositionAndRotation(orginChild + tf.TransformPoint(trianglePointList[count]), tf.rotation());
  child->Init(this, material, MaterialIndex(), SkinIndex());
  // A host's zone has nothing to do with its own planes: keep those pairs out of the contacts.
  engine::Collider* body = child->BodyCollider();
  if (body && shooterCollider) {
    engine::Engine::Get().physics().IgnoreCollision(*body, *shooterCollider, true);
    child->ignoredSearchlight = shooterCollider;
  }
  SetScore();
  if (engine::Transform* holder = ModelHolder()) {
    // One pulse at a time: a burst of children restarts it rather than stacking sequences.
    engine::Engine::Get().tweens().Kill(holder->id());
    TweenManager::PlayBreatheAnim(holder, 1.0f, 0.9f, 0.1f, false);
  }
}

void SkyhullBase::RemoveSkyhullChild(SkyhullChild* child) {
  if (!child) return;
  // Newest children are shot first, so the plane is usually near the end.
  for (size_t i = skyhullChildrenList.size(); i-- > 0;) {
    if (skyhullChildrenList[i].id() != child->id()) continue;
    skyhullChildrenList.erase(skyhullChildrenList.begin() + static_cast<std::ptrdiff_t>(i));
    if (childTransforms_.size() == skyhullChildrenList.size() + 1) {
      childTransforms_.erase(childTransforms_.begin() + static_cast<std::ptrdiff_t>(i));
      childrenOffRoot_ -= childAtRoot_[i] ? 0 : 1;
      childAtRoot_.erase(childAtRoot_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    break;
  }
  engine::Collider* body = child->BodyCollider();
  if (body && child->ignoredSearchlight)
    engine::Engine::Get().physics().IgnoreCollision(*body, *child->ignoredSearchlight, false);
  child->ignoredSearchlight = nullptr;
  SetScore();
}

float SkyhullBase::GetChildRadius() const {
  const size_t n = skyhullChildrenList.size();
  if (n == 0 || n > trianglePointList.size()) return 0.0f;
  return trianglePointList[n - 1].magnitude();
}

float SkyhullBase::radius() const {
  MainConfig* mc = ShipContext::Main();
  return mc ? mc->currentRadius : 0.0f;
}

// --- Appearance ------------------------------------------------------------------------------

void SkyhullBase::SetSkin(int32_t skinIndex) {
  SkyhullConfig* sc = ShipContext::Skyhull();
  const SkyhullConfigStruct* row = sc ? sc->GetRow(skinIndex) : nullptr;
  if (!row) return;
  cfg = *row;
  SkinIndex(skinIndex);
  if (SkinBase* old = skinBase.Get()) old->Recycle();
  skinBase = nullptr;
  if (ShadowBase* old = shadowBase.Get()) old->Recycle();
  shadowBase = nullptr;
  ShipFactory* factory = ShipContext::Factory();
  if (!factory) return;
  shadowBase = factory->CreatShadow(cfg.shadowPath, &transform());
  SkinBase* model = factory->SkinResFactory.SpawnObject(cfg.skinPath, true);
  engine::Transform* holder = ModelHolder();
  if (!model || !holder) return;
  engine::Transform& mt = model->transform();
  mt.SetParent(holder, false);
  mt.localPosition(Vector3::zero());
  mt.localScale(Vector3::one());
  mt.localRotation(Quaternion::identity());
  skinBase = model;
}

void SkyhullBase::SetSkinMaterials(int32_t skinIndex, int32_t colorIndex) {
  SetSkin(skinIndex);
  SetSkinColor(colorIndex);
}

void SkyhullBase::SetSkinColor(int32_t colorIndex) {
  MaterialIndex(colorIndex);
  if (SkyhullConfig* sc = ShipContext::Skyhull()) material = sc->GetMaterial(SkinIndex(), colorIndex);
  if (SkinBase* model = skinBase.Get()) model->SetMaterial(material);
  if (MainConfig* mc = ShipContext::Main()) uIColor = mc->GetUIColor(colorIndex);
}

void SkyhullBase::SetChampion(bool isChampionIcon) {
  if (isChampion() == isChampionIcon) return;
  isChampion(isChampionIcon);
  if (!isChampionIcon) return;
  engine::SceneObject* crown = ShipContext::Crown();
  if (!crown) return;
  crown->transform().SetParent(&transform(), true);
  crown->transform().localPosition(Vector3(0.0f, 0.4f, 0.0f));
}

void SkyhullBase::LateUpdate() {
  // Only drawn: without a window nothing reads the label's turn.
  if (!drawn_) return;
  NameLabel* label = texNickName.Get();
  // The match's main camera by name: Camera::main() would walk the whole scene per ship.
  engine::Camera* cam = label ? ShipContext::MainCamera() : nullptr;
  if (cam) label->transform().rotation(cam->transform().rotation());
}

void SkyhullBase::CloseAllComponet() {
  if (SkinBase* model = skinBase.Get()) model->Recycle();
  skinBase = nullptr;
  // The world is about to destroy this ship and its fleet. The physics world would forget the
  // pairs with the searchlight anyway; lifting them here keeps any plane that outlives the ship
  // (back in its pool) free of a pair with a zone that is gone.
  engine::Engine& e = engine::Engine::Get();
  for (const engine::Ref<SkyhullChild>& ref : skyhullChildrenList) {
    SkyhullChild* child = ref.Get();
    engine::Collider* body = child ? child->BodyCollider() : nullptr;
    if (body && child->ignoredSearchlight) e.physics().IgnoreCollision(*body, *child->ignoredSearchlight, false);
    if (child) child->ignoredSearchlight = nullptr;
  }
}

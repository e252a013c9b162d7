// FoodBase: the fall, the spin on the floor, the flight to the eater, and the way back to the pool.
#include "game/ships/food_base.h"

#include "engine/core/engine.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/render/trail_renderer.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/event/game_feedback.h"
#include "game/ships/ship_factory.h"
#include "game/data/main_config.h"
#include "game/ships/ship_context.h"
#include "game/ships/skyhull_base.h"
#include "game/data/skyhull_config.h"

using engine::Vector3;

// Runs a pooled piece as a small state machine: Init starts a fall, FixedUpdate advances whichever
// state is current, and OnEated turns a resting piece into one in flight. The fall and the flight
// share timerLerp as their progress, so both entry points reset it to zero. FallStep and
// FlightStep only place and scale the piece; FixedUpdate judges when each has ended. Arrival, a
// lost eater and leaving the arena all end in Recycle. Awake has to run first, since it supplies
// the curves and the materials that SetDefaultColor puts back.
void FoodBase::Awake() {
  drawn_ = !engine::Engine::Get().options().headless;
  if (auto* coin = coinRender.Get()) coinDefMat = coin->material();
  if (auto* ps = psRender.Get()) psDefMat = ps->material();
  if (const SkyhullConfig* cfg = ShipContext::Skyhull()) {
    OnGroundCurve = cfg->FoodCurve;
    EatFoodCurve = cfg->FoodOnEatCurve;
    // The names cross here: the table's FoodOnEatCurve is the flight height and went to
    // EatFoodCurve above, while the member called FoodOnEatCurve holds the scale.
    FoodOnEatCurve = cfg->FoodOnEatScaleCurve;
    FoodOnGroundScaleCurve = cfg->FoodOnGroundScaleCurve;
  }
}

// Sets no position, so the caller must place the piece at the start of its fall before the next
// physics step.
void FoodBase::Init(Vector3 groundPos) {
  ClearTrail();
  if (engine::Transform* coin = Coin.Get()) {
    coin->localRotation(engine::Quaternion::identity());
    coin->localScale(kCoinScale);
  }
  foodStatus = FoodStatus::OnGrounding;
  speed = 0.0f;
  timerLerp = 0.0f;
  OnGroundPos = groundPos;
  if (auto* ps = psRender.Get()) ps->transform().localScale(Vector3::one());
}

// A null eater or any state but OnGround leaves the piece untouched, so a claim cannot restart a
// flight or cut a fall short.
void FoodBase::OnEated(SkyhullBase* eater) {
  if (!eater || foodStatus != FoodStatus::OnGround) return;
  ClearTrail();
  timerLerp = 0.0f;
  foodStatus = FoodStatus::OnEating;
  speed = 0.0f;
  target = eater;
}

void FoodBase::SetColor(int32_t matIndex) {
  const MainConfig* cfg = ShipContext::Main();
  if (!cfg) {
    engine::Log::Warning("FoodBase: SetColor without the arena table; colours unchanged");
    return;
  }
  const engine::MaterialPtr coinMat = cfg->GetFoodMaterial(matIndex);
  if (auto* coin = coinRender.Get()) coin->material(coinMat);
  if (auto* trail = trailRender.Get()) trail->material(coinMat);
  if (auto* ps = psRender.Get()) ps->material(cfg->GetFoodPsMaterial(matIndex));
}

// The trail gets the coin's remembered material, as in SetColor; its own is never stored.
void FoodBase::SetDefaultColor() {
  if (auto* coin = coinRender.Get()) coin->material(coinDefMat);
  if (auto* trail = trailRender.Get()) trail->material(coinDefMat);
  if (auto* ps = psRender.Get()) ps->material(psDefMat);
}

void FoodBase::FixedUpdate() {
  engine::Transform& tf = transform();
  // Without the arena table there is no edge to fall off.
  if (const MainConfig* cfg = ShipContext::Main(); cfg && tf.position().magnitude() >= cfg->currentRadius) {
    // The edge test measures from the world origin, height included, and precedes the state
    // switch, so a claimed piece past the edge is dropped and its eater gains nothing.
    ClearTrail();
    Recycle();
    return;
  }
  // Read where it is used: most pieces lie still on the ground, undrawn in a headless run.
  const auto stepTime = [] { return engine::Engine::Get().clock().deltaTime(); };
  switch (foodStatus) {
    case FoodStatus::OnGround:
      if (drawn_ && tf.childCount() > 0)
        tf.GetChild(0)->Rotate(Vector3::up(), kSpinDegreesPerSecond * stepTime(), engine::Space::World);
      return;
    case FoodStatus::OnGrounding:
      FallStep(stepTime());
      // With 0.02 s steps timerLerp grows by 0.036, so the fall ends on step 34, at about 1.224.
      if (timerLerp > kFallEnd) foodStatus = FoodStatus::OnGround;
      return;
    case FoodStatus::OnEating: {
      SkyhullBase* eater = target.Get();
      // If the eater is gone or inactive, control drops to Recycle below: no plane, no notice.
      if (eater && eater->gameObject().activeInHierarchy()) {
        FlightStep(*eater, stepTime());
        if (timerLerp < kFlightEnd) return;
        foodStatus = FoodStatus::OnEated;
        if (eater->IsPlayer()) {
          ShipContext::Haptic();
        }
        eater->AddSkyhullChild();
        EventDispatchSync::EventDispatch::Dispatch<GameFeedback>(
            EventDispatchSync::EventConst::FoodEaten,
            GameFeedback{eater->transform().position(), eater->MaterialIndex(), eater->IsPlayer()});
        target = nullptr;
      }
      Recycle();
      return;
    }
    case FoodStatus::OnEated:
      return;
  }
}

void FoodBase::FallStep(float dt) {
  engine::Transform& tf = transform();
  if (engine::Transform* coin = drawn_ ? Coin.Get() : nullptr) coin->LookAt(OnGroundPos);
  timerLerp += dt * kFallRate;
  // Starts from the current position, not the fall's start, so the approach is faster than linear;
  // once timerLerp reaches 1, x and z sit exactly on the landing point.
  lerpPos = Vector3::Lerp(tf.position(), OnGroundPos, timerLerp);  // t clamped to [0, 1]
  // The curve's value replaces the height outright, so OnGroundPos.y affects only where the coin
  // faces.
  lerpPos.y = OnGroundCurve.Evaluate(timerLerp);
  lerpScale = Vector3::one() * FoodOnGroundScaleCurve.Evaluate(timerLerp);
  tf.position(lerpPos);
  tf.localScale(lerpScale);
}

void FoodBase::FlightStep(SkyhullBase& eater, float dt) {
  engine::Transform& tf = transform();
  // Read again each step, so the piece follows a moving ship.
  const Vector3 goal = eater.transform().position();
  // With 0.02 s steps the moves are up to 0.04, 0.08, then 0.12 units, and so on.
  speed += kFlightRate * dt;
  if (engine::Transform* coin = drawn_ ? Coin.Get() : nullptr) coin->LookAt(goal);
  timerLerp += kFlightRate * dt;
  // The step length is the speed itself, not scaled by time: the piece closes in fast.
  lerpPos = Vector3::MoveTowards(tf.position(), goal, speed);
  if (timerLerp <= kFlightCurveEnd) {
    lerpPos.y = EatFoodCurve.Evaluate(timerLerp);
    lerpScale = Vector3::one() * FoodOnEatCurve.Evaluate(timerLerp);
  }
  tf.position(lerpPos);
  tf.localScale(lerpScale);
}

void FoodBase::ClearTrail() {
  if (auto* trail = trailRender.Get()) trail->Clear();
}

void FoodBase::Recycle() {
  target = nullptr;  // a pooled piece holds on to no ship
  if (ShipFactory* factory = ShipContext::Factory()) factory->FoodFactory.Recycle(ResPath, this);
  // Outside a match factory (or refused by it) the piece still leaves the arena.
  if (gameObject().activeSelf()) gameObject().SetActive(false);
}

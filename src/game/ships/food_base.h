// FoodBase: one food piece, a coin spinning on the arena floor. It comes into the arena either
// laid straight on the floor or thrown by a destroyed plane, falling along a curve to its
// landing point. A host whose eating zone touches a piece lying on the floor claims it; the
// piece flies into the ship and, on arrival, becomes one new child plane. A piece outside the
// shrinking arena disappears. Pooled by template key; the object's name starts with "Food".
#pragma once

#include <cstdint>

#include "engine/core/animation_curve.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/render/material.h"
#include "game/ships/res_mono_base.h"
#include "game/ships/bullet_renderers.h"

namespace engine {
class TrailRenderer;
class Transform;
}  // namespace engine
class SkyhullBase;

class FoodBase : public ResMonoBase {
 public:
  enum class FoodStatus : int32_t {
    OnGrounding = 0,  // falling to its landing point
    OnGround = 1,     // lying on the floor: the only state in which it can be claimed
    OnEating = 2,     // flying to its eater
    OnEated = 3,      // arrived
  };

  // timerLerp grows by this many units per second of fall; the fall ends above kFallEnd, so a
  // fall lasts about 0.67 s.
  static constexpr float kFallRate = 1.8f;
  static constexpr float kFallEnd = 1.2f;
  // The flight's timerLerp and its step length both grow by this much per second; the piece
  // arrives once timerLerp reaches kFlightEnd (0.4 s), whether or not it reached the ship.
  static constexpr float kFlightRate = 2.0f;
  static constexpr float kFlightEnd = 0.8f;
  // The flight's curves are read while timerLerp is at most this.
  static constexpr float kFlightCurveEnd = 1.0f;
  static constexpr float kSpinDegreesPerSecond = 150.0f;
  static constexpr engine::Vector3 kCoinScale{0.1f, 0.18f, 0.18f};

  // --- Fields, in the design's order -----------------------------------------------------
  FoodStatus foodStatus = FoodStatus::OnGrounding;
  float speed = 0.0f;                // step length of the flight to the eater
  engine::Ref<SkyhullBase> target;   // the eater while OnEating
  engine::AnimationCurve OnGroundCurve;           // height over fall time
  engine::AnimationCurve EatFoodCurve;            // height over flight time
  engine::AnimationCurve FoodOnEatCurve;          // scale over flight time
  engine::AnimationCurve FoodOnGroundScaleCurve;  // scale over fall time
  engine::Vector3 OnGroundPos;       // landing point of a fall
  engine::Vector3 lerpPos;           // position computed in the current step
  engine::Vector3 lerpScale;         // scale computed in the current step
  float timerLerp = 0.0f;            // progress of the fall or flight
  engine::Ref<engine::Transform> Coin;  // the coin model, turned to face where the piece moves
  engine::Ref<CombatMeshRenderer> coinRender;
  engine::Ref<CombatMeshRenderer> psRender;
  engine::Ref<engine::TrailRenderer> trailRender;
  engine::MaterialPtr coinDefMat;    // the template's coin material
  engine::MaterialPtr psDefMat;      // the template's particle material

  // Starts a fall from the current position to `OnGroundPos`.
  void Init(engine::Vector3 OnGroundPos);
  // Claimed by `target`'s eating zone: the piece starts flying to it. Only a piece lying on the
  // floor can be claimed, so of two zones touching it in one step the first one gets it.
  void OnEated(SkyhullBase* target);
  // Coin and trail take the palette colour's food material, the particles its particle material.
  void SetColor(int32_t matIndex);
  // Back to the template's materials.
  void SetDefaultColor();

  // Remembers the template materials and takes the curves from the ship table.
  void Awake() override;
  void FixedUpdate() override;

 private:
  void FallStep(float dt);
  // One step towards the eater, which must exist and be active.
  void FlightStep(SkyhullBase& eater, float dt);
  void ClearTrail();
  // Back to the food pool (or at least out of the arena when there is no match factory).
  void Recycle();

  // A window draws this run. The coin's turn (its spin on the floor, facing where it falls or
  // flies) is only drawn: the collider is a sphere at the piece's origin, the coin sits at its
  // holder's origin and nothing hangs below it. Without a window the coin does not turn.
  bool drawn_ = false;
};

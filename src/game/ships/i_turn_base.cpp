// ITurnBase: the turn and bank step both steerings share.
#include "game/ships/i_turn_base.h"

#include <cstdint>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/ships/fleet_math.h"
#include "game/ships/skyhull_base.h"

namespace {

// Factors inside this band fly level.
constexpr float kBankThreshold = 0.1f;

// A float's bits (the browser build's library has no std::bit_cast).
uint32_t RollBits(float roll) {
  uint32_t bits;
  std::memcpy(&bits, &roll, sizeof bits);
  return bits;
}

}  // namespace

ITurnBase::ITurnBase(SkyhullBase* host, const SkyhullMoveCfg& cfg) : skyhullBase(host), shipMovecfg(cfg) {}

void ITurnBase::Close() { skyhullBase = nullptr; }

void ITurnBase::TurnStep(SkyhullBase& host, engine::Quaternion& yawApplied, engine::Quaternion& bankTarget) {
  engine::Transform& tf = host.transform();
  const float yaw = FleetMath::YawDegrees(tf.rotation());
  turnInputFactor = GetTurnFactorForInput(yaw, shipMovecfg.turnSpeedFactor);
  if (turnInputFactor != 0.0f) {
    // Per physics step, not scaled by time: turnSpeed is degrees per step at full steering.
    yawApplied = FleetMath::Yaw(turnInputFactor * shipMovecfg.turnSpeed);
    tf.rotation(tf.rotation() * yawApplied);
  }
  const float sign = turnInputFactor > kBankThreshold ? -1.0f : (turnInputFactor < -kBankThreshold ? 1.0f : 0.0f);
  const float roll = sign * shipMovecfg.maxTiltAngle;
  if (!bankMade_ || RollBits(roll) != bankRollBits_) {
    bank_ = FleetMath::Roll(roll);
    bankRollBits_ = RollBits(roll);
    bankMade_ = true;
  }
  bankTarget = bank_;
  if (engine::Transform* holder = host.ModelHolder()) {
    const float follow = engine::Engine::Get().clock().fixedDeltaTime() * kBankFollow;
    holder->localRotation(engine::Quaternion::Lerp(holder->localRotation(), bankTarget, follow));
  }
}

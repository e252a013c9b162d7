// BotTurn: the heading towards the chosen point, and the turn towards it.
#include "game/ships/bot_turn.h"

#include <cmath>

#include "engine/core/transform.h"
#include "framework/common/mono_behavier_ex.h"
#include "game/ships/skyhull_base.h"

float BotTurn::GetTurnFactorForInput(float playerRotationY, float turnSpeedFactor) {
  SkyhullBase* host = skyhullBase.Get();
  if (!host) return 0.0f;
  const engine::Vector3 p = host->transform().position();
  // atan2 measures counter-clockwise from +x; the yaw runs clockwise from +z (forward).
  float e = std::atan2(target.z - p.z, target.x - p.x) * 57.29578f - 90.0f;
  if (e < 0.0f) e += 360.0f;
  return MonoBehavierEx::GetTurnFactorForInput(playerRotationY, 360.0f - e, turnSpeedFactor);
}

void BotTurn::OnUpdateTurn() {
  if (SkyhullBase* host = skyhullBase.Get()) TurnStep(*host, b, b2);
}

// BotTurn: a bot's steering. It turns the ship towards a point of the arena that the bot's
// state machine chooses.
#pragma once

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "game/ships/i_turn_base.h"

class BotTurn final : public ITurnBase {
 public:
  BotTurn(SkyhullBase* host, const SkyhullMoveCfg& cfg) : ITurnBase(host, cfg) {}

  engine::Vector3 target;  // the point to fly to
  engine::Quaternion b;
  engine::Quaternion b2;

  void GotoTarget(engine::Vector3 pos) { target = pos; }

  // The heading that faces `target` from the host's position; 0 (no turn) without a host.
  float GetTurnFactorForInput(float playerRotationY, float turnSpeedFactor) override;
  // Nothing without a host.
  void OnUpdateTurn() override;
};

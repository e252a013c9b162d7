// PlayerTurn: the player's steering. It turns the ship towards the heading the joystick
// points at, and holds the current heading when the finger is lifted.
#pragma once

#include "engine/core/quaternion.h"
#include "game/ships/i_turn_base.h"

class PlayerTurn final : public ITurnBase {
 public:
  // Subscribes to the joystick events; Angle starts at the host's yaw.
  PlayerTurn(SkyhullBase* host, const SkyhullMoveCfg& cfg);
  ~PlayerTurn() override;

  engine::Quaternion b;   // last yaw rotation applied
  engine::Quaternion b2;  // last bank target
  float Angle = 0.0f;     // wanted heading, degrees clockwise from world forward seen from above

  void OnUpdateJoySticksAngel(float angle);
  // Lifting the finger (false) makes the ship fly straight on.
  void OnUpdateJoySticksBegin(bool pressed);

  float GetTurnFactorForInput(float playerRotationY, float turnSpeedFactor) override;
  void OnUpdateTurn() override;
  // Also unsubscribes from the bus.
  void Close() override;

 private:
  bool subscribed_ = false;
};

// ITurnBase: a host ship's steering. A host always flies forward; its steering object only
// turns its heading (yaw) and banks its model, by one shared turn-rate rule, so the player's
// ship and the bots handle alike for the same movement values.
#pragma once

#include <cstdint>

#include "engine/core/quaternion.h"
#include "engine/core/ref.h"
#include "game/data/skyhull_config.h"

class SkyhullBase;

class ITurnBase {
 public:
  // How fast the model holder's bank follows its wanted roll, per second of fixed step.
  static constexpr float kBankFollow = 4.0f;

  ITurnBase(SkyhullBase* host, const SkyhullMoveCfg& cfg);
  virtual ~ITurnBase() = default;
  ITurnBase(const ITurnBase&) = delete;
  ITurnBase& operator=(const ITurnBase&) = delete;

  engine::Ref<SkyhullBase> skyhullBase;  // the host; none after Close
  SkyhullMoveCfg shipMovecfg;            // a copy of the movement values
  float turnInputFactor = 0.0f;          // the last steering factor, in [-1, 1]

  // The steering factor from the current yaw towards this steering's wanted heading.
  virtual float GetTurnFactorForInput(float playerRotationY, float turnSpeedFactor) = 0;
  // One steering step: turn by factor x turnSpeed degrees, and bank.
  virtual void OnUpdateTurn() = 0;
  // Forgets the host.
  virtual void Close();

 protected:
  // The shared step for a live host: yaw, factor, turn, bank. Answers the yaw rotation
  // applied and the bank wanted.
  void TurnStep(SkyhullBase& host, engine::Quaternion& yawApplied, engine::Quaternion& bankTarget);

 private:
  // The last bank made and its roll: a host banks by one of three rolls (left, level, right),
  // so the bank is made again only when the roll changes.
  uint32_t bankRollBits_ = 0;  // compared by bits: -0 and 0 make different bits of a bank
  bool bankMade_ = false;
  engine::Quaternion bank_;
};

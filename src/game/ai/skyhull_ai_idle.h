// SkyhullAIIdle: the bot wanders between random points of the arena, goes eating when its
// fleet is small and food lies about, and may start an attack on a neighbour once it has idled
// long enough.
#pragma once

#include "game/ai/skyhull_ai_state_base.h"

class SkyhullAIIdle final : public SkyhullAIStateBase {
 public:
  explicit SkyhullAIIdle(SkyhullAI* host) : SkyhullAIStateBase(host, SkyhullAIState::Idle) {}

  float UpdateOtherTimer = 0.0f;  // seconds spent in this state since entry

  void OnEnter() override;
  void OnUpdate() override;
  void OnSkyhullStay(SkyhullBase& skyhullBase) override;
};

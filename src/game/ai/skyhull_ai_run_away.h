// SkyhullAIRunAway: the bot flees straight back, as far behind it as it is from the arena's
// edge, then goes eating. It does not look at its neighbours while fleeing.
#pragma once

#include "game/ai/skyhull_ai_state_base.h"

class SkyhullAIRunAway final : public SkyhullAIStateBase {
 public:
  explicit SkyhullAIRunAway(SkyhullAI* host) : SkyhullAIStateBase(host, SkyhullAIState::RunAway) {}

  void OnEnter() override;
  void OnUpdate() override;
};

// SkyhullAIAttack: the bot chases an enemy host so that it comes into the searchlight zone,
// where the ship core shoots it. It gives up early in the match, with a small fleet, when the
// target is gone or slips out of the chase window, or after the longest chase; it flees when a
// second enemy comes close.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "game/ai/skyhull_ai_state_base.h"

namespace engine {
class Transform;
}

class SkyhullAIAttack final : public SkyhullAIStateBase {
 public:
  explicit SkyhullAIAttack(SkyhullAI* host) : SkyhullAIStateBase(host, SkyhullAIState::Attack) {}

  engine::Ref<engine::Transform> targetTrans;  // the chased host; kept after the attack ends
  engine::Vector3 disanceVec;                  // host to target at the last bearing test
  float disanceAngle = 0.0f;                   // that bearing
  // Seconds of the chase. It hides the base's scan clock of the same name, which the scan
  // still uses through the base.
  float timer = 0.0f;
  engine::Ref<SkyhullAI> attackBase;  // the chased bot; none when the player's ship is chased

  void OnEnter() override;
  void OnUpdate() override;
  void OnEnd() override;
  void OnSkyhullStay(SkyhullBase& skyhullBase) override;

  // The bearing test of a long chase: outside RunAwayAngle the chase is given up for food.
  void JudeTargetRunAway();
};

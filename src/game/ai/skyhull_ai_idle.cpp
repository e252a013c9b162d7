// SkyhullAIIdle: wandering, and the two ways out of it (food, an attack).
#include "game/ai/skyhull_ai_idle.h"

#include "engine/core/transform.h"
#include "game/ai/bot_senses.h"
#include "game/ai/skyhull_ai.h"

void SkyhullAIIdle::OnEnter() {
  radius = Cfg().ForeachAttackRadius;
  if (comColliderSkyhullList) comColliderSkyhullList->clear();
  UpdateOtherTimer = 0.0f;
  target = RandomArenaPoint();
  SteerTo(target);
}

void SkyhullAIIdle::OnUpdate() {
  SkyhullAI* self = Host();
  if (!self) return;
  UpdateOtherTimer += BotSenses::StepTime();
  UpdateOtherSkyhull();
  // The rest of the step runs even when the scan started an attack: a small fleet with food
  // about overrides it in the same step.
  if (BotSenses::ActiveFoodCount() > 0 && self->childAirPlaneCount() <= Cfg().EatFoodChildCount)
    GoState(SkyhullAIState::EatFood);
  const float arena = BotSenses::ArenaRadius();
  // The arena shrank past the wander point.
  if (BotSenses::PlanarLength(target) >= arena) target = RandomArenaPoint();
  if (BotSenses::PlanarDistance(self->transform().position(), target) < kArriveDistance) target = RandomArenaPoint();
  SteerTo(target);
}

void SkyhullAIIdle::OnSkyhullStay(SkyhullBase& skyhullBase) {
  if (UpdateOtherTimer >= Cfg().GotoAttackDelayTime) IsWillGotoAttack(skyhullBase);
}

// SkyhullAIRunAway: the flee point straight behind the bot, and the way back to eating.
#include "game/ai/skyhull_ai_run_away.h"

#include "engine/core/transform.h"
#include "game/ai/bot_senses.h"
#include "game/ai/skyhull_ai.h"

void SkyhullAIRunAway::OnEnter() {
  SkyhullAI* self = Host();
  if (!self) return;
  const engine::Transform& t = self->transform();
  engine::Vector3 pos = t.position();
  pos.y = 0.0f;
  // As far behind the bot as the bot is from the arena's edge.
  const float toEdge = BotSenses::ArenaRadius() - BotSenses::PlanarLength(pos);
  target = pos - BotSenses::PlanarForward(t) * toEdge;
  SteerTo(target);
}

void SkyhullAIRunAway::OnUpdate() {
  SkyhullAI* self = Host();
  if (!self) return;
  if (BotSenses::PlanarLength(target) >= BotSenses::ArenaRadius()) target = RandomArenaPoint();
  SteerTo(target);
  if (BotSenses::PlanarDistance(self->transform().position(), target) < kArriveDistance)
    GoState(SkyhullAIState::EatFood);
}

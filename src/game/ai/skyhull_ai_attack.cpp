// SkyhullAIAttack: the chase and its ways out.
#include "game/ai/skyhull_ai_attack.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/ai/bot_senses.h"
#include "game/ai/skyhull_ai.h"

void SkyhullAIAttack::OnEnter() {
  radius = Cfg().RunRadius;
  disanceVec = engine::Vector3::zero();
  disanceAngle = 0.0f;
  timer = 0.0f;
  // The neighbour list is kept: it still holds the hosts of the previous attack until the
  // scans sort them out.
  SkyhullAI* self = Host();
  if (!self) return;
  if (engine::Transform* t = self->TargetTrans.Get()) {
    targetTrans = t;
    attackBase = t->gameObject().GetComponent<SkyhullAI>();
    SteerTo(t->position());
  }
}

void SkyhullAIAttack::OnUpdate() {
  SkyhullAI* self = Host();
  if (!self) return;
  const SkyhullAIConfigStruct& cfg = Cfg();
  UpdateOtherSkyhull();
  // Early in the match an attack is given up at once.
  if (cfg.CanGotoAttackTime >= static_cast<float>(BotSenses::MatchClock())) GoState(SkyhullAIState::Idle);
  if (cfg.AttackChildCounts >= static_cast<float>(self->childAirPlaneCount())) GoState(SkyhullAIState::Idle);
  engine::Transform* t = targetTrans.Get();
  if (!t) return;
  timer += BotSenses::StepTime();
  if (!t->gameObject().activeInHierarchy()) GoState(SkyhullAIState::Idle);
  if (timer >= cfg.RunAwayDelayTimer) JudeTargetRunAway();
  SteerTo(t->position());
  if (timer >= cfg.MaxAttackTimer) GoState(SkyhullAIState::Idle);
}

void SkyhullAIAttack::OnEnd() {
  if (SkyhullAI* self = Host()) self->TargetTrans = nullptr;
  attackBase = nullptr;
}

void SkyhullAIAttack::OnSkyhullStay(SkyhullBase& skyhullBase) {
  if (!comColliderSkyhullList) return;
  // Destroyed hosts stay in the roster (and so may sit in the list); only live ones are a threat.
  const auto live = std::count_if(comColliderSkyhullList->begin(), comColliderSkyhullList->end(),
                                  [](const engine::Ref<SkyhullBase>& r) {
                                    SkyhullBase* s = r.Get();
                                    return s && s->gameObject().activeInHierarchy();
                                  });
  if (live > 1) GoState(SkyhullAIState::RunAway);
}

void SkyhullAIAttack::JudeTargetRunAway() {
  SkyhullAI* self = Host();
  engine::Transform* t = targetTrans.Get();
  if (!self || !t) return;
  disanceVec = t->position() - self->transform().position();
  disanceAngle = BotSenses::Bearing(self->transform(), t->position());
  const SkyhullAIConfigStruct& cfg = Cfg();
  if (disanceAngle < cfg.RunAwayAngle.x || disanceAngle > cfg.RunAwayAngle.y) GoState(SkyhullAIState::EatFood);
}

// SkyhullAIFindFood: picking and following food pieces.
#include "game/ai/skyhull_ai_find_food.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/ai/bot_senses.h"
#include "game/ai/skyhull_ai.h"
#include "game/ships/food_base.h"

// Leads the bot from one food piece to the next and falls back to idling when none is left in
// reach. Entering tries one random piece; each step then follows the target, drops it once
// inactive and looks for another. The target is kept in the host's TargetTrans, and
// UpdateOtherTimer holds back attacks until the row's delay has passed.
void SkyhullAIFindFood::OnEnter() {
  radius = Cfg().ForeachAttackRadius;
  if (comColliderSkyhullList) comColliderSkyhullList->clear();
  UpdateOtherTimer = 0.0f;
  GetFoodPoint();
}

void SkyhullAIFindFood::OnUpdate() {
  if (!Host()) return;
  UpdateOtherTimer += BotSenses::StepTime();
  UpdateOtherSkyhull();
  UpdateFood();
}

void SkyhullAIFindFood::OnSkyhullStay(SkyhullBase& skyhullBase) {
  if (UpdateOtherTimer >= Cfg().GotoAttackDelayTime) IsWillGotoAttack(skyhullBase);
}

void SkyhullAIFindFood::GetFoodPoint() {
  SkyhullAI* self = Host();
  if (!self) return;
  const std::vector<engine::Ref<FoodBase>>* food = BotSenses::ActiveFood();
  if (!food || food->empty()) {
    GoState(SkyhullAIState::Idle);
    return;
  }
  const int32_t pick = engine::Engine::Get().random().Range(0, static_cast<int32_t>(food->size()));
  // A piece that is falling or already flying to an eater is no target; the old one stays.
  if (FoodBase* piece = (*food)[static_cast<size_t>(pick)].Get(); piece && BotSenses::IsFree(*piece))
    self->TargetTrans = &piece->transform();
}

void SkyhullAIFindFood::UpdateFood() {
  SkyhullAI* self = Host();
  if (!self) return;
  const std::vector<engine::Ref<FoodBase>>* food = BotSenses::ActiveFood();
  // The method carries on after this request, so an existing target is still steered to in this
  // step.
  if (!food || food->empty()) GoState(SkyhullAIState::Idle);

  if (engine::Transform* t = self->TargetTrans.Get()) {
    SteerTo(t->position());
    // Eaten or back in its pool.
    if (!t->gameObject().activeInHierarchy()) self->TargetTrans = nullptr;
  }
  if (!self->TargetTrans && food) {
    const engine::Vector3 pos = self->transform().position();
    const float reach = Cfg().ForeachFoodRadius;
    // Takes the first free piece in list order, not the nearest: with a reach of 10, a piece at 9
    // listed before one at 3 wins.
    for (const engine::Ref<FoodBase>& ref : *food) {
      FoodBase* piece = ref.Get();
      if (!piece || !BotSenses::IsFree(*piece)) continue;
      if (BotSenses::PlanarDistance(pos, piece->transform().position()) < reach) {
        self->TargetTrans = &piece->transform();
        break;
      }
    }
  }
  // Read again because the target may have been dropped or replaced above.
  engine::Transform* t = self->TargetTrans.Get();
  if (!t || !t->gameObject().activeInHierarchy()) GoState(SkyhullAIState::Idle);
}

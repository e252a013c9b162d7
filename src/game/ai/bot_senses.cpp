// BotSenses: the bots' view of the match, through the run's factory and tables.
#include "game/ai/bot_senses.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/ships/ship_factory.h"
#include "game/data/main_config.h"
#include "game/ships/food_base.h"
#include "game/ships/ship_context.h"

namespace BotSenses {

// Hands out the factory's own list by pointer, not a copy, so callers see ships join it and must
// test each Ref, which may be empty.
const std::vector<engine::Ref<SkyhullBase>>* Roster() {
  ShipFactory* factory = ShipContext::Factory();
  return factory ? &factory->skyhullPoolList : nullptr;
}

const std::vector<engine::Ref<FoodBase>>* ActiveFood() {
  ShipFactory* factory = ShipContext::Factory();
  return factory ? &factory->FoodFactory.ActiveList() : nullptr;
}

size_t ActiveFoodCount() {
  const std::vector<engine::Ref<FoodBase>>* food = ActiveFood();
  return food ? food->size() : 0;
}

bool IsFree(const FoodBase& food) {
  // An inactive piece is refused whatever its status says; an active one counts unless it is
  // OnGrounding or OnEating.
  if (!food.gameObject().activeInHierarchy()) return false;
  return food.foodStatus != FoodBase::FoodStatus::OnGrounding && food.foodStatus != FoodBase::FoodStatus::OnEating;
}

float ArenaRadius() {
  MainConfig* main = ShipContext::Main();
  // With radius 0 the autopilot's test PlanarLength(at) >= arena holds for every piece, so it
  // seeks no food without the table.
  return main ? main->currentRadius : 0.0f;
}

int32_t MatchClock() {
  MainConfig* main = ShipContext::Main();
  return main ? main->currentTime : 0;
}

SBGameStatus::GameStatus Status() { return ShipContext::Status(); }

float StepTime() { return engine::Engine::Get().clock().fixedDeltaTime(); }

float RealTime() { return static_cast<float>(engine::Engine::Get().clock().realtimeSinceStartup()); }

engine::Vector3 PlanarForward(const engine::Transform& t) {
  engine::Vector3 f = t.forward();
  f.y = 0.0f;
  // The limit is on the squared length, so a flat part shorter than 1e-6 counts as vertical;
  // normalising it would divide by almost nothing.
  if (f.sqrMagnitude() < 1e-12f) return engine::Vector3::forward();
  return f.normalized();
}

float Bearing(const engine::Transform& from, engine::Vector3 point) {
  engine::Vector3 to = point - from.position();
  to.y = 0.0f;
  // Height is already dropped, so a point 5 units straight above gives a zero vector, which has no
  // angle to measure.
  if (to.sqrMagnitude() < 1e-12f) return 0.0f;
  return engine::Vector3::SignedAngle(PlanarForward(from), to, engine::Vector3::up());
}

}  // namespace BotSenses

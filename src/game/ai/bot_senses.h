// BotSenses: what a bot reads of its match (the roster of hosts, the live food, the arena's
// radius and clock, the game status) and the small geometry its decisions share. Every query
// answers something sensible outside a full game (no factory, no tables): an empty roster, no
// food, a zero radius.
//
// Cost: a bot looks at the ten hosts of the roster and at the live food list, never at child
// planes, so nine bots stay cheap with full fleets.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "game/data/sb_game_status.h"

namespace engine {
class Transform;
}
class SkyhullBase;
class FoodBase;

namespace BotSenses {

// The match's hosts in creation order (destroyed ones included), or null without a factory.
const std::vector<engine::Ref<SkyhullBase>>* Roster();
// The food factory's active list, or null without a factory.
const std::vector<engine::Ref<FoodBase>>* ActiveFood();
size_t ActiveFoodCount();
// A live piece that is neither falling nor flying to an eater.
bool IsFree(const FoodBase& food);

// MainConfig.currentRadius, 0 without the table.
float ArenaRadius();
// MainConfig.currentTime (whole seconds of the match), 0 without the table.
int32_t MatchClock();
SBGameStatus::GameStatus Status();
// The fixed step's duration.
float StepTime();
// The real-time clock (unscaled seconds since start-up).
float RealTime();

// Distance on the ground plane: the arena is a disc on the floor, and ships, food and the
// points bots pick sit at different heights above it. Inline: the autopilot and the bots ask
// it for every piece of food and every fleet, every frame.
inline float PlanarDistance(engine::Vector3 a, engine::Vector3 b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
inline float PlanarLength(engine::Vector3 v) { return PlanarDistance(v, engine::Vector3::zero()); }
// The signed horizontal angle in degrees (-180 to 180) from `from`'s heading to the direction
// towards `point`: 0 straight ahead, positive to the right. 0 for a point right above it.
float Bearing(const engine::Transform& from, engine::Vector3 point);
// The heading on the ground plane, normalised (world forward when the ship points straight up
// or down).
engine::Vector3 PlanarForward(const engine::Transform& t);

}  // namespace BotSenses

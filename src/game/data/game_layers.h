// The physics layers of the match world and the pairs that may meet, in one place: the
// searchlight zone reports only host bodies and child planes, the eating zone only food.
#pragma once

#include <cstdint>

namespace engine {
class PhysicsWorld;
}

namespace GameLayers {

inline constexpr int32_t Default = 0;
inline constexpr int32_t ShipBody = 8;     // a host's body collider (on its model holder)
inline constexpr int32_t ChildPlane = 9;   // a child plane's collider
inline constexpr int32_t Searchlight = 10; // a host's shooting zone (trigger)
inline constexpr int32_t EatZone = 11;     // a host's eating zone (trigger)
inline constexpr int32_t Food = 12;        // a food piece's collider
inline constexpr int32_t Bullet = 13;      // bullets (home by code; they collide with nothing)
inline constexpr int32_t Scenery = 14;     // ground, wall, crown, effects, shadows, models

// Sets the collision matrix for the match layers: each of them meets only its partners
// (Searchlight with ShipBody and ChildPlane, EatZone with Food) and nothing else. Layers
// outside the list are left as they are. Safe to call again.
void Apply(engine::PhysicsWorld& physics);

}  // namespace GameLayers

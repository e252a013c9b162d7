// GameLayers: the collision matrix of the match layers.
#include "game/data/game_layers.h"

#include <array>

#include "engine/physics/physics_world.h"

// Pairs each match layer with all 32 layer numbers, ignoring collisions unless meets accepts the
// pair.
void GameLayers::Apply(engine::PhysicsWorld& physics) {
  constexpr std::array<int32_t, 7> kMatch = {ShipBody, ChildPlane, Searchlight, EatZone, Food, Bullet, Scenery};
  auto meets = [](int32_t a, int32_t b) {
    // Accepts either order, since the loops visit 8 with 10 and later 10 with 8.
    auto pair = [&](int32_t x, int32_t y) { return (a == x && b == y) || (a == y && b == x); };
    return pair(Searchlight, ShipBody) || pair(Searchlight, ChildPlane) || pair(EatZone, Food);
  };
  for (int32_t a : kMatch) {
    // b also covers unlisted layers, so Food against Default is ignored.
    for (int32_t b = 0; b < 32; ++b) physics.IgnoreLayerCollision(a, b, !meets(a, b));
  }
}

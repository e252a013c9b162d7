// The templates of bullets and food: their object trees, layers, trails and materials. A bullet
// homes by code and carries no collider; a food piece carries the collider an eating zone sees.
#pragma once

#include <cstdint>

namespace engine {
class Assets;
}

namespace CombatTemplates {

inline constexpr const char* kFoodPath = "Game/Food/FoodBase";
// One bullet per ship skin: kBulletPrefix + row ("Game/Bullet/Bullet0"), the rows' bulletPath.
inline constexpr const char* kBulletPrefix = "Game/Bullet/Bullet";
inline constexpr int32_t kBulletCount = 6;

// Sub-object names: a food piece's first sub-object is the spinning coin holder.
inline constexpr const char* kCoinHolder = "CoinHolder";
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kTrail = "Trail";
inline constexpr const char* kParticles = "Particles";
inline constexpr const char* kBody = "Body";

// Radius of a food piece's collider, in its own units (the piece lies at scale 1).
inline constexpr float kFoodColliderRadius = 0.3f;

}  // namespace CombatTemplates

// Registers the food template and the bullet templates.
void RegisterCombatTemplates(engine::Assets& assets);

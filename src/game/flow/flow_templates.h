// The templates of the match world the flow builds: the champion crown, the arena wall segment,
// each map's ground, the ground shadows and the explosion effect.
#pragma once

namespace engine {
class Assets;
}

namespace FlowTemplates {

inline constexpr const char* kCrownPath = "Game/Crown";
inline constexpr const char* kWallPath = "Game/Wall";
inline constexpr const char* kBoomEffPath = "Game/Bullet/BoomEff";
// The ground of map i is kGroundPrefix + i ("Game/Map/Ground0"), as MapConfig.json names them.
inline constexpr const char* kGroundPrefix = "Game/Map/Ground";
inline constexpr int kGroundCount = 3;
// The shadow of hosts and child planes, as SkyhullConfig.json's shadowPath names it.
inline constexpr const char* kShadowPath = "Game/Shadow/SkyhullShadow";
// Height of a shadow above the ground, just above the floor food's plane so it never flickers
// into the ground.
inline constexpr float kShadowHeight = 0.02f;

}  // namespace FlowTemplates

void RegisterFlowTemplates(engine::Assets& assets);

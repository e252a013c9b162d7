// The templates of the ships: the player ship, the bot ship shell, the child plane and the
// skin models, with their colliders, layers and ignored pairs. The bot template itself is
// registered by the bot code, on top of the same shell (BuildSkyhullShip).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {
class Assets;
class BoxCollider;
class SphereCollider;
class SpriteRenderer;
class Transform;
}  // namespace engine
class NameLabel;
class SkyhullBase;

namespace ShipTemplates {

// Asset keys, as the ship table names them.
inline constexpr const char* kPlayerPath = "Game/Skyhull/SkyhullPlayer";
inline constexpr const char* kAIPath = "Game/Skyhull/SkyhullAI";  // registered by the bot code
inline constexpr const char* kChildPath = "Game/Skyhull/SkyhullChild";
// Skin models: kSkinPrefix + row ("Game/Skin/Skyhull0") and kSkinChildPrefix + row.
inline constexpr const char* kSkinPrefix = "Game/Skin/Skyhull";
inline constexpr const char* kSkinChildPrefix = "Game/Skin/SkyhullChild";
inline constexpr int32_t kSkinCount = 6;

// Sub-object names of a host ship.
inline constexpr const char* kModelHolder = "Model";
inline constexpr const char* kFoodZone = "FoodCollider";
inline constexpr const char* kShooterZone = "ShooterCollider";
inline constexpr const char* kNickName = "NickName";
inline constexpr const char* kCameraPos = "CameraPos";
inline constexpr const char* kCatchColor = "CatchColor";

}  // namespace ShipTemplates

// The sub-objects of a host ship shell, for builders that add to it.
struct SkyhullShipParts {
  engine::SceneObject* root = nullptr;
  engine::Transform* modelHolder = nullptr;      // first sub-object
  engine::SphereCollider* body = nullptr;        // on the model holder, layer ShipBody
  engine::SphereCollider* eatZone = nullptr;     // trigger, layer EatZone, with a TriggerRelay
  engine::BoxCollider* searchlight = nullptr;    // trigger, layer Searchlight, with a TriggerRelay
  NameLabel* nickName = nullptr;
};

// The shell every host ship template is built on: model holder with its body, eating and
// searchlight zones, name label. Call it from inside a template builder (a build scope), then
// add the ship component and hand it to WireSkyhullShip before the builder returns.
SkyhullShipParts BuildSkyhullShipParts(engine::Scene& scene, engine::Transform* parent, const std::string& name);
// Points the ship's collider and label fields at the shell's parts.
void WireSkyhullShip(SkyhullBase& ship, const SkyhullShipParts& parts);

// The shell with a ship component of type TShip on its root, wired.
template <class TShip>
TShip* BuildSkyhullShip(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                        SkyhullShipParts* partsOut = nullptr) {
  SkyhullShipParts parts = BuildSkyhullShipParts(scene, parent, name);
  TShip* ship = parts.root->AddComponent<TShip>();
  WireSkyhullShip(*ship, parts);
  if (partsOut) *partsOut = parts;
  return ship;
}

// Registers the player ship, the child plane and the skin models, and sets the match layers'
// collision matrix on the current engine's physics.
void RegisterShipTemplates(engine::Assets& assets);

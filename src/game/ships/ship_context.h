// Where the ship code finds the run's tables, the match factory and the game status: through
// the RunContext the run attached (GameMain attaches itself when it wakes), each answer null
// (or None) while no run is attached or once its owner is gone, so a ship outside a full game
// (a test, a torn-down match) does nothing instead of crashing.
#pragma once

#include <cstdint>
#include <optional>

#include "game/data/sb_game_status.h"

class SkyhullConfig;
class MainConfig;
class ShopSkillConfig;
class SkyhullAIConfig;
class ShipFactory;
class RunContext;
namespace engine {
class Camera;
class Component;
class SceneObject;
class Transform;
}  // namespace engine

namespace ShipContext {

// The run the ships of this process answer to, alive as long as `owner` is (a later attach
// replaces an earlier one); Detach forgets it when `owner` is the attached one.
void Attach(RunContext* run, engine::Component* owner);
void Detach(const engine::Component* owner);
// The attached run, or null.
RunContext* Run();

SkyhullConfig* Skyhull();
MainConfig* Main();
ShopSkillConfig* ShopSkill();
SkyhullAIConfig* AIConfig();
ShipFactory* Factory();
SBGameStatus::GameStatus Status();
std::optional<int32_t> PlayerLevel();  // empty without a profile
bool ShowLineDebug();
bool PlayerReLiveDebug();
// The champion's crown of the match world, or null.
engine::SceneObject* Crown();
void Haptic();
// Named scene objects ("MCam", "TMCam", "Cam") through the scene lookup: a dictionary read,
// never a walk over the scene.
engine::Camera* Camera(const char* key);
engine::Transform* Transform(const char* key);
// The main camera of the match, "MCam".
inline engine::Camera* MainCamera() { return Camera("MCam"); }

}  // namespace ShipContext

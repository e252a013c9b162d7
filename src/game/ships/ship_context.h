// Where the ship code finds the run's tables, the match factory and the game status: all
// through GameMain::Ins(), each answer null (or None) when that part of the run is absent, so
// a ship outside a full game (a test, a torn-down match) does nothing instead of crashing.
#pragma once

#include "game/flow/sb_game_status.h"

class SkyhullConfig;
class MainConfig;
class UserConfig;
class ShopSkillConfig;
class FactoryMgr;
namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace ShipContext {

SkyhullConfig* Skyhull();
MainConfig* Main();
UserConfig* User();
ShopSkillConfig* ShopSkill();
FactoryMgr* Factory();
SBGameStatus::GameStatus Status();
// Named scene objects ("MCam", "TMCam", "Cam") through the scene lookup: a dictionary read,
// never a walk over the scene.
engine::Camera* Camera(const char* key);
engine::Transform* Transform(const char* key);
// The main camera of the match, "MCam".
inline engine::Camera* MainCamera() { return Camera("MCam"); }

}  // namespace ShipContext

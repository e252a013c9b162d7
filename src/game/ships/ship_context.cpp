// ShipContext: the run's parts as the ship code reaches them.
#include "game/ships/ship_context.h"

#include "engine/core/ref.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_main.h"
#include "game/flow/scene_reflection.h"
#include "engine/render/camera.h"

namespace ShipContext {

// The instance is fetched afresh on each call and nothing is cached here.
SkyhullConfig* Skyhull() {
  GameMain* main = GameMain::Ins();
  return main ? main->SkyhullCfg : nullptr;
}

MainConfig* Main() {
  GameMain* main = GameMain::Ins();
  return main ? main->mainCfg : nullptr;
}

UserConfig* User() {
  GameMain* main = GameMain::Ins();
  return main ? main->UserCfg : nullptr;
}

ShopSkillConfig* ShopSkill() {
  GameMain* main = GameMain::Ins();
  return main ? main->shopSkillCfg : nullptr;
}

// Comes from FactoryMgr itself, not from GameMain, so test it for null separately from the tables.
FactoryMgr* Factory() { return FactoryMgr::Current(); }

// None does not stop a ship: SkyhullBase::FixedUpdate returns early only on Over, so a living ship
// without a GameMain still flies.
SBGameStatus::GameStatus Status() {
  GameMain* main = GameMain::Ins();
  return main ? main->GameStatus : SBGameStatus::GameStatus::None;
}

// Both GameMain and its scene lookup can be absent, so each is tested before the key is tried.
engine::Camera* Camera(const char* key) {
  GameMain* main = GameMain::Ins();
  ::SceneReflection* reflection = main ? main->SceneReflection.Get() : nullptr;
  return reflection ? reflection->Get<engine::Camera>(key) : nullptr;
}

engine::Transform* Transform(const char* key) {
  GameMain* main = GameMain::Ins();
  ::SceneReflection* reflection = main ? main->SceneReflection.Get() : nullptr;
  return reflection ? reflection->Get<engine::Transform>(key) : nullptr;
}

}  // namespace ShipContext

// RunContext: what the ships, the bots and the progression need of the run, handed to them by
// the layer that owns the run (GameMain implements it) instead of being looked up from above.
// Every answer may be null (or None, 0, false) when that part of the run is absent, so a ship
// outside a full game (a test, a torn-down match) does nothing instead of crashing.
#pragma once

#include <cstdint>
#include <optional>

#include "game/data/sb_game_status.h"

class SkyhullConfig;
class MainConfig;
class ShopSkillConfig;
class SkyhullAIConfig;
class ShipFactory;
namespace engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace engine

class RunContext {
 public:
  virtual ~RunContext() = default;

  // The run's designer tables.
  virtual SkyhullConfig* Skyhull() const = 0;
  virtual MainConfig* Main() const = 0;
  virtual ShopSkillConfig* ShopSkill() const = 0;
  virtual SkyhullAIConfig* AIConfig() const = 0;
  // The factory of the current match world.
  virtual ShipFactory* Factory() const = 0;
  virtual SBGameStatus::GameStatus CurrentStatus() const = 0;
  // What the ships read of the player's profile: the experience level and the debug switches.
  virtual std::optional<int32_t> PlayerLevel() const = 0;  // empty without a profile
  virtual bool ShowLineDebug() const = 0;
  virtual bool PlayerReLiveDebug() const = 0;
  // Named scene objects ("MCam", "TMCam", "Cam") and the champion's crown.
  virtual engine::Camera* NamedCamera(const char* key) const = 0;
  virtual engine::Transform* NamedTransform(const char* key) const = 0;
  virtual engine::SceneObject* Crown() const = 0;
  // A light haptic pulse (throttled by the run).
  virtual void LightHaptic() = 0;
  // Changes the phase of the run (the player's fall ends the match).
  virtual void SwitchToGameStatus(SBGameStatus::GameStatus status) = 0;
};

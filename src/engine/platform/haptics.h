// Haptics: the light impact the game plays on hits and pickups, as a rumble on a game
// controller. Counts every impact asked for, so game-code tests can check it headless.
#pragma once

#include <cstdint>

namespace engine {

class Haptics {
 public:
  // A short, light buzz: a quarter strength on both motors, long enough to feel, short enough
  // that rapid hits do not blur into one hum.
  static constexpr float kLightStrength = 0.25f;
  static constexpr uint32_t kLightDurationMs = 40;

  // Rumbles the first attached game controller that the platform has opened, if any; with no
  // controller, or without SDL's game-controller subsystem, it only counts.
  void LightImpact();
  // A rumble-capable controller is attached and opened.
  bool available() const;
  int32_t impactCount() const { return impactCount_; }

  // The player's settings switch. Disabled impacts neither rumble nor count.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

 private:
  bool enabled_ = true;
  int32_t impactCount_ = 0;
};

}  // namespace engine

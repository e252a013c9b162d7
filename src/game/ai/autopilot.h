// Autopilot: plays the player's ship in runs without a person (end-to-end tests, balance
// runs). It steers only by raising the joystick events the play screen raises (press and
// release on UpdateJoySticksBegin, the heading on UpdateJoySticksAngel), so the ship's own
// steering does the rest exactly as it would under a finger. It never touches the ship.
//
// The policy is deterministic: turn away from the nearest bigger fleet ahead; otherwise, near
// the arena's edge and heading out, head for the centre; otherwise head for the nearest free
// food; with nothing to do, lift the finger. It acts once per frame, and only during Play.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/vector.h"

class SkyhullBase;

class Autopilot : public engine::Component {
 public:
  // A bigger fleet closer than this, within kThreatHalfAngle of the heading, is avoided.
  static constexpr float kThreatDistance = 12.0f;
  static constexpr float kThreatHalfAngle = 60.0f;
  // Within this distance of the edge, a ship heading outwards turns back to the centre.
  static constexpr float kEdgeMargin = 3.0f;
  // A finger on the stick sends a new heading once the wanted one moved more than this (degrees).
  static constexpr float kAngleResolution = 1.0f;

  // The joystick angle that points from `from` to `to` on the ground: degrees clockwise from
  // screen-up, which the camera keeps at world forward, as the joystick reports it (in
  // (0, 360]; straight up reads 360). 360 when the points coincide.
  static float JoystickAngle(engine::Vector3 from, engine::Vector3 to);

  // The heading the policy wants for `ship` now, or none (let go of the stick).
  std::optional<float> Decide(const SkyhullBase& ship) const;

  bool pressed() const { return pressed_; }
  // The last heading sent.
  float lastAngle() const { return lastAngle_; }

  void Update() override;
  void OnDisable() override;

 private:
  // The player's live ship of the current match, or null.
  static SkyhullBase* PlayerShip();
  void Steer(float angle);
  void Release();

  bool pressed_ = false;
  float lastAngle_ = 0.0f;
};

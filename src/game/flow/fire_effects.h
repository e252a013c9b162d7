// FireEffects: what makes the fighting visible, above the ships. Every host's searchlight zone
// gets a translucent beam over its trigger box (the player's in its own tint) while the match
// is played; a destroyed child plane flashes and bursts where it was; a destroyed host bursts
// larger and, when it is lost in sight, shakes the view for a moment (the haptic pulse of a
// destruction is the ships' own: the player's kill and the player's loss). It listens to the feedback
// events of the bus (ChildDestroyed, HostDestroyed) and never to the ships themselves, and it
// draws only through the renderer's batches: all beams are one sprite batch, all bursts and
// flashes particles of the one effects stream.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}
struct GameFeedback;
class SkyhullBase;

class FireEffects final : public engine::Component {
 public:
  static constexpr const char* kBeamSprite = "searchlight";
  static constexpr int32_t kBurstSlots = 24;
  // The beams' tints: a bot's in its fleet's colour, faint; the player's a warm white that
  // stands apart from every palette colour.
  static constexpr float kBeamAlpha = 0.2f;
  static constexpr engine::Color kPlayerBeam{1.0f, 0.97f, 0.78f, 0.34f};
  static constexpr float kShakeSeconds = 0.4f;
  // The beam's height in the zone's own space (its y scale is 2: 0.1 units above the ground).
  static constexpr float kBeamLift = 0.05f;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // Bus receivers (public for tests that raise the events directly).
  void OnChildDestroyed(GameFeedback feedback);
  void OnHostDestroyed(GameFeedback feedback);

  // The beam of a host, or null when it has none yet.
  engine::SpriteRenderer* BeamOf(const SkyhullBase& host) const;
  // Seconds of shake left, and its current strength in world units.
  float shakeLeft() const { return shakeLeft_; }
  float shakeAmplitude() const { return shakeAmplitude_; }
  // Bursts fired so far (each a flash and a spray of sparks).
  int32_t burstCount() const { return bursts_; }

 private:
  struct Beam {
    engine::Ref<SkyhullBase> host;
    engine::Ref<engine::SpriteRenderer> sprite;
  };
  struct Slot {
    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::ParticleSystem> flash;
    engine::Ref<engine::ParticleSystem> sparks;
  };

  void Burst(engine::Vector3 at, engine::Color color, bool large);
  void UpdateBeams();

  std::vector<Beam> beams_;
  std::vector<Slot> slots_;
  int32_t nextSlot_ = 0;
  int32_t bursts_ = 0;
  float shakeLeft_ = 0.0f;
  float shakeAmplitude_ = 0.0f;
  float shakePhase_ = 0.0f;
};

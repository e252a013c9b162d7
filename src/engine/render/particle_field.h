// ParticleField: simulates the particles of every enrolled ParticleSystem (bursts on enable
// and Play, particles laid along the path while emitting) and writes them as camera-facing
// coloured quads. GL-free, with a generator of its own: drawing never touches the engine's
// seeded random numbers.
#pragma once

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/world_vertices.h"

namespace engine {

class ParticleSystem;

class ParticleField {
 public:
  // Caps that keep a screen full of explosions cheap.
  static constexpr size_t kMaxPerSystem = 96;
  static constexpr size_t kMaxTotal = 12000;

  // Advances every system by `dt` seconds of game time and rebuilds the quads (appended to
  // `out`, which is not cleared).
  void Update(float dt, const ViewAxes& view, std::vector<ColoredVertex>& out);
  size_t particleCount() const { return alive_; }

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float life;
  };
  struct Field {
    std::vector<Particle> particles;
    uint32_t playCount = 0;
    uint32_t clearCount = 0;
    uint32_t enableCount = 0;
    Vector3 lastPosition;
    bool placed = false;
    float carry = 0.0f;  // distance moved since the last laid particle
    uint64_t seenFrame = 0;
  };
  struct IdHash {
    size_t operator()(const ObjectId& id) const { return (static_cast<size_t>(id.serial) << 20) ^ id.index; }
  };

  void Spawn(Field& field, const ParticleSystem& system, Vector3 at, int32_t count);
  Vector3 RandomDirection();

  std::unordered_map<ObjectId, Field, IdHash> fields_;
  std::minstd_rand rng_{12345u};
  uint64_t frame_ = 0;
  size_t alive_ = 0;
};

}  // namespace engine

// The engine's random generator: xoshiro128** seeded through splitmix64. Every result comes from
// integer arithmetic and correctly rounded float operations (+, -, *, /, sqrt; no library
// distributions, no sin or cos), so a seed gives the same sequence on every platform and
// standard library.
#pragma once

#include <cstdint>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

class Random {
 public:
  // The whole generator state, for saving and replaying a stretch of a run.
  struct State {
    uint32_t s[4] = {0, 0, 0, 0};
    bool operator==(const State&) const = default;
  };

  explicit Random(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  State state() const;
  // An all-zero state (which would repeat zeros forever) is replaced by the state of seed 0.
  void state(const State& state);

  uint32_t NextUInt();

  // [0, 1): never 1, so `value() < p` is true with probability p and value() * n is a valid
  // index below n. 24-bit resolution.
  float value();

  // [min, max): max is never returned. Range(5, 5) is 5. With min > max the roles swap ends:
  // Range(10, 5) returns 10, 9, 8, 7 or 6. Unbiased (Lemire's multiply with rejection).
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // [min, max] with both ends possible; the bounds may come in either order.
  int32_t RangeInclusive(int32_t min, int32_t max);
  // [min, max] with both ends possible; the bounds may come in either order.
  float Range(float minInclusive, float maxInclusive);

  // Uniform inside the unit disc / ball (by rejection), on the unit sphere, and over all
  // rotations (a normalized point of the 4-D ball).
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  Quaternion rotation();

 private:
  // An unbiased integer in [0, bound); bound 0 means the full 32-bit range.
  uint32_t Below(uint32_t bound);
  // [0, 1] with both ends possible, 24-bit resolution.
  float UnitInclusive();

  uint32_t s_[4];
};

}  // namespace engine

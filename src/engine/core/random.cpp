// xoshiro128** (Blackman and Vigna) with splitmix64 seeding, and the shapes built on it.
#include "engine/core/random.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(uint64_t seed) {
  // splitmix64 spreads any seed, 0 included, over the state; xoshiro needs a non-zero state and
  // two splitmix64 outputs cannot both be zero.
  uint64_t a = SplitMix64(seed);
  uint64_t b = SplitMix64(seed);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
}

Random::State Random::state() const { return {{s_[0], s_[1], s_[2], s_[3]}}; }

void Random::state(const State& state) {
  if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) {
    Seed(0);
    return;
  }
  for (int i = 0; i < 4; ++i) s_[i] = state.s[i];
}

uint32_t Random::NextUInt() {
  uint32_t result = RotateLeft(s_[1] * 5u, 7) * 9u;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = RotateLeft(s_[3], 11);
  return result;
}

float Random::value() { return static_cast<float>(NextUInt() >> 8) * 0x1p-24f; }

float Random::UnitInclusive() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

uint32_t Random::Below(uint32_t bound) {
  if (bound == 0) return NextUInt();
  // Lemire: the high word of x * bound is uniform once the low words that would over-represent
  // some results (fewer than 2^32 mod bound of them) are rejected.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * bound;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < bound) {
    uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * bound;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

// Unsigned arithmetic throughout: spans such as INT32_MIN..INT32_MAX overflow int32_t but wrap
// exactly in uint32_t, and the conversion back to int32_t is modular in C++20.
int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  uint32_t lo = static_cast<uint32_t>(minInclusive);
  uint32_t hi = static_cast<uint32_t>(maxExclusive);
  if (minInclusive == maxExclusive) return minInclusive;
  if (minInclusive < maxExclusive) return static_cast<int32_t>(lo + Below(hi - lo));
  return static_cast<int32_t>(lo - Below(lo - hi));
}

int32_t Random::RangeInclusive(int32_t min, int32_t max) {
  if (min > max) std::swap(min, max);
  uint32_t lo = static_cast<uint32_t>(min);
  // The full int32 range makes the span wrap to 0, which Below reads as all 2^32 values.
  uint32_t span = static_cast<uint32_t>(max) - lo + 1u;
  return static_cast<int32_t>(lo + Below(span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  float u = UnitInclusive();
  // Weighted sum rather than min + (max - min) * u: it hits both ends exactly and cannot
  // overflow for finite bounds of opposite sign.
  float r = minInclusive * (1.0f - u) + maxInclusive * u;
  if (!std::isfinite(r)) return minInclusive;
  float lo = std::fmin(minInclusive, maxInclusive);
  float hi = std::fmax(minInclusive, maxInclusive);
  return r < lo ? lo : (r > hi ? hi : r);
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    float x = UnitInclusive() * 2.0f - 1.0f;
    float y = UnitInclusive() * 2.0f - 1.0f;
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    float x = UnitInclusive() * 2.0f - 1.0f;
    float y = UnitInclusive() * 2.0f - 1.0f;
    float z = UnitInclusive() * 2.0f - 1.0f;
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float sq = p.sqrMagnitude();
    // Points near the centre lose direction precision when normalized.
    if (sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Quaternion Random::rotation() {
  for (;;) {
    float x = UnitInclusive() * 2.0f - 1.0f;
    float y = UnitInclusive() * 2.0f - 1.0f;
    float z = UnitInclusive() * 2.0f - 1.0f;
    float w = UnitInclusive() * 2.0f - 1.0f;
    float sq = x * x + y * y + z * z + w * w;
    if (sq > 1e-4f && sq <= 1.0f) {
      float inv = 1.0f / std::sqrt(sq);
      return {x * inv, y * inv, z * inv, w * inv};
    }
  }
}

}  // namespace engine

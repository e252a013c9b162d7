// Keyframed float curves for designer-tuned shapes (speed over time, scale pops, fades):
// cubic Hermite between keys, clamped at both ends.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

// Tangents are slopes (value per second of curve time). An infinite tangent makes a step: the
// segment it touches holds the left key's value until the right key's time.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line through both points (a single key when the times are equal).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat tangents at both ends: a smooth start and stop.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // The value at `time`: the first key's value before it, the last key's after it, 0 with no
  // keys. Binary search over the keys, so it is cheap enough to call per object per frame.
  float Evaluate(float time) const;

  // Inserts in time order and returns the key's index, or -1 (curve unchanged, a warning logged)
  // when a key already sits at that time or the time or value is not finite. A NaN tangent is
  // stored as 0. AddKey(time, value) adds flat tangents.
  int32_t AddKey(Keyframe key);
  int32_t AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
  // Replaces the key at `index` and returns its index after re-sorting, or -1 (curve unchanged)
  // for an index out of range or a time another key already holds.
  int32_t MoveKey(int32_t index, Keyframe key);
  // False (and a warning) for an index out of range.
  bool RemoveKey(int32_t index);

  // The keys, sorted by strictly increasing time.
  const std::vector<Keyframe>& keys() const { return keys_; }
  // Replaces every key: they are sorted; keys with a non-finite time or value and keys at a time
  // already taken are dropped with a warning.
  void keys(std::vector<Keyframe> keys);

  // The number of keys.
  int32_t length() const { return static_cast<int32_t>(keys_.size()); }

  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine

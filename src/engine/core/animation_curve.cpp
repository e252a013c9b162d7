// Curve evaluation (Hermite segments found by binary search) and sorted key editing.
#include "engine/core/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/platform/log.h"

namespace engine {

namespace {

// Keeps a curve's keys sorted by strictly increasing time and evaluates between them. The
// constructors and the factory functions go through the keys setter, which filters, sorts and
// drops repeated times; AddKey and MoveKey keep the same order by checking first and inserting in
// place. Evaluate relies on that order for its binary search and for a segment length above zero.
bool Usable(const Keyframe& k) { return std::isfinite(k.time) && std::isfinite(k.value); }

// Infinite tangents pass through unchanged, since Evaluate reads them as steps; only NaN is
// replaced.
Keyframe Sanitized(Keyframe k) {
  if (std::isnan(k.inTangent)) k.inTangent = 0.0f;
  if (std::isnan(k.outTangent)) k.outTangent = 0.0f;
  return k;
}

bool EarlierThan(const Keyframe& k, float time) { return k.time < time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { this->keys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart}};
  // The slope leaves the earlier key and enters the later one, whichever order they came in.
  if (timeEnd < timeStart) {
    std::swap(timeStart, timeEnd);
    std::swap(valueStart, valueEnd);
  }
  // From (2, 10) and (0, 0) the swap gives (0, 0) and (2, 10), so the slope is 10 / 2 = 5.
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart}};
  // With both tangents 0, a curve from (0, 0) to (1, 10) gives about 1.56 at time 0.25 and 5 at
  // 0.5. Points given in reverse order are sorted by the keys setter.
  return AnimationCurve{{timeStart, valueStart}, {timeEnd, valueEnd}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve{{timeStart, value}};
  return AnimationCurve{{timeStart, value}, {timeEnd, value}};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  // NaN compares false everywhere; read it as "before the start" rather than search with it.
  if (!(time > first.time)) return first.value;
  // With a single key the two clamps cover every time, so the search below runs only with two keys
  // or more.
  if (time >= last.time) return last.value;

  // First key strictly after `time`; the clamps above guarantee it is neither the first nor
  // past the end.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);

  float dt = k1.time - k0.time;
  // Tangents are slopes per unit of curve time, while s runs from 0 to 1 across the segment, so
  // they are scaled by its length.
  float m0 = k0.outTangent * dt;
  float m1 = k1.inTangent * dt;
  // An infinite tangent on either side, or a product that overflows, would turn the sum below into
  // infinity or NaN; the left value is held instead.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

  float s = (time - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

int32_t AnimationCurve::AddKey(Keyframe key) {
  if (!Usable(key)) {
    Log::Warning("AnimationCurve::AddKey: time and value must be finite; key ignored");
    return -1;
  }
  // Finds the first key not earlier than the new time, which is either the duplicate to refuse or
  // the place to insert.
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, EarlierThan);
  if (at != keys_.end() && at->time == key.time) {
    Log::Warning("AnimationCurve::AddKey: a key already exists at time " + std::to_string(key.time));
    return -1;
  }
  at = keys_.insert(at, Sanitized(key));
  return static_cast<int32_t>(at - keys_.begin());
}

int32_t AnimationCurve::MoveKey(int32_t index, Keyframe key) {
  if (index < 0 || index >= length()) {
    Log::Warning("AnimationCurve::MoveKey: index " + std::to_string(index) + " out of range");
    return -1;
  }
  if (!Usable(key)) {
    Log::Warning("AnimationCurve::MoveKey: time and value must be finite; key unchanged");
    return -1;
  }
  // Checked before anything is erased, so a refusal leaves the curve as it was. The moved key
  // itself is skipped, so it may keep its time.
  for (int32_t i = 0; i < length(); ++i) {
    if (i != index && keys_[static_cast<size_t>(i)].time == key.time) {
      Log::Warning("AnimationCurve::MoveKey: a key already exists at time " + std::to_string(key.time));
      return -1;
    }
  }
  keys_.erase(keys_.begin() + index);
  // The checks above already cover what AddKey refuses. With keys at 0, 1 and 2, moving index 0 to
  // time 1.5 returns index 1.
  return AddKey(key);
}

bool AnimationCurve::RemoveKey(int32_t index) {
  if (index < 0 || index >= length()) {
    Log::Warning("AnimationCurve::RemoveKey: index " + std::to_string(index) + " out of range");
    return false;
  }
  keys_.erase(keys_.begin() + index);
  return true;
}

void AnimationCurve::keys(std::vector<Keyframe> keys) {
  // Unusable keys go first: a NaN time would break the sort's ordering.
  size_t before = keys.size();
  std::erase_if(keys, [](const Keyframe& k) { return !Usable(k); });
  // Stable, so among keys with equal times the one given first stays in front and is the one kept
  // below.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys_.clear();
  keys_.reserve(keys.size());
  for (const Keyframe& k : keys) {
    if (keys_.empty() || keys_.back().time != k.time) keys_.push_back(Sanitized(k));
  }
  if (keys_.size() != before) {
    Log::Warning("AnimationCurve: dropped " + std::to_string(before - keys_.size()) +
                 " key(s) with a non-finite time or value or a time already taken");
  }
}

}  // namespace engine

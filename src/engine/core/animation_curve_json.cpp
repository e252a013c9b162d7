// Reading and writing curves in the designer tables' JSON form.
#include "engine/core/animation_curve_json.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

// Converts curves between JSON and AnimationCurve, with infinite tangents carried as strings.
// Reading checks one key at a time through ReadFinite and ReadTangent and stops at the first
// problem, with a message that starts with the key's index. The keys gather in a local list and
// reach the caller's curve only once all have passed. Writing walks the sorted keys, so its output
// meets the reader's order rule.
constexpr const char* kPositiveInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";

// A double beyond float range becomes an infinity rather than an undefined conversion.
float ToFloat(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // A NaN fails both comparisons and stays NaN through the cast, so callers have to test for it
  // themselves. A value such as 1e39 becomes infinity, which ReadFinite rejects but ReadTangent
  // accepts as a step.
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

std::string KeyPrefix(size_t index) { return "key " + std::to_string(index) + ": "; }

// Time and value: a number that fits a finite float.
bool ReadFinite(const nlohmann::json& key, const char* field, size_t index, float& out,
                std::string& error) {
  auto it = key.find(field);
  if (it == key.end()) {
    error = KeyPrefix(index) + "'" + field + "' is missing";
    return false;
  }
  if (!it->is_number()) {
    error = KeyPrefix(index) + "'" + field + "' must be a number";
    return false;
  }
  float v = ToFloat(it->get<double>());
  if (!std::isfinite(v)) {
    error = KeyPrefix(index) + "'" + field + "' must be a finite number";
    return false;
  }
  out = v;
  return true;
}

// Tangents: optional; a number or one of the infinity strings.
bool ReadTangent(const nlohmann::json& key, const char* field, size_t index, float& out,
                 std::string& error) {
  auto it = key.find(field);
  if (it == key.end()) {
    out = 0.0f;
    return true;
  }
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    if (s == kPositiveInfinity || s == kNegativeInfinity) {
      out = (s == kPositiveInfinity ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
      return true;
    }
  } else if (it->is_number()) {
    double v = it->get<double>();
    if (!std::isnan(v)) {
      out = ToFloat(v);
      return true;
    }
  }
  error = KeyPrefix(index) + "'" + field + "' must be a number, \"Infinity\" or \"-Infinity\"";
  return false;
}

// nlohmann-json writes an infinite number as null, which ReadTangent would refuse on the way back.
nlohmann::json TangentToJson(float t) {
  if (std::isinf(t)) return t > 0.0f ? kPositiveInfinity : kNegativeInfinity;
  return t;
}

}  // namespace

bool AnimationCurveFromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
  const nlohmann::json* list = &j;
  if (j.is_object()) {
    auto it = j.find("keys");
    if (it == j.end()) {
      error = "a curve object needs 'keys'";
      return false;
    }
    // Points into the caller's JSON rather than copying it, so both accepted forms share the loop
    // below.
    list = &*it;
  }
  if (!list->is_array()) {
    error = j.is_object() ? "'keys' must be an array" : "a curve must be an array of keys or an object with 'keys'";
    return false;
  }

  std::vector<Keyframe> keys;
  keys.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& key = (*list)[i];
    if (!key.is_object()) {
      error = KeyPrefix(i) + "must be an object";
      return false;
    }
    Keyframe k;
    // The checks short-circuit: a key lacking both time and value reports only the time.
    if (!ReadFinite(key, "time", i, k.time, error) || !ReadFinite(key, "value", i, k.value, error) ||
        !ReadTangent(key, "inTangent", i, k.inTangent, error) ||
        !ReadTangent(key, "outTangent", i, k.outTangent, error)) {
      return false;
    }
    // Out-of-order or repeated times are almost always a typo in the table; say so rather than
    // guess which key was meant.
    if (!keys.empty() && !(k.time > keys.back().time)) {
      error = KeyPrefix(i) + "keys must be in increasing time order (time " + std::to_string(k.time) +
              " does not follow " + std::to_string(keys.back().time) + ")";
      return false;
    }
    keys.push_back(k);
  }
  // Every key is finite and in strict order by now, so the setter's sort and filters change
  // nothing.
  out.keys(std::move(keys));
  return true;
}

nlohmann::json AnimationCurveToJson(const AnimationCurve& curve) {
  nlohmann::json list = nlohmann::json::array();
  for (const Keyframe& k : curve.keys()) {
    // Times and values in a curve are finite, so only the tangents need the string form.
    list.push_back({{"time", k.time},
                    {"value", k.value},
                    {"inTangent", TangentToJson(k.inTangent)},
                    {"outTangent", TangentToJson(k.outTangent)}});
  }
  return list;
}

}  // namespace engine

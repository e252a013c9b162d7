// The ranges of the designer tables' numbers: one entry per field, read by the table loader
// (a value outside its range stops start-up with a message naming file, field, value and
// range) and by the tuning panel (its fields clamp to the same range, so an edited table
// still loads). A field with a default of a fresh table may be left out of the file; the
// loader then uses the default and logs that once.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

// The most child planes a host can have: the number of its formation points.
inline constexpr int32_t kFleetLimit = 1252;

struct TableRange {
  std::string_view name;
  double min = 0;
  double max = 0;
  bool aboveMin = false;  // the minimum itself is out of range ("must be positive")
  bool hasDefault = false;
  double fallback = 0;

  // Table numbers are floats: "above 0.8" means above the float nearest 0.8.
  bool Contains(double v) const {
    return std::isfinite(v) && (aboveMin ? v > static_cast<float>(min) : v >= min) && v <= max;
  }
  // The nearest value in range (the nearest above the minimum where the minimum is out); a
  // value that is not finite becomes the lowest.
  float Clamp(float v) const {
    const float low = aboveMin ? std::nextafter(static_cast<float>(min), static_cast<float>(max)) : static_cast<float>(min);
    if (!std::isfinite(v)) return low;
    return std::clamp(v, low, static_cast<float>(max));
  }
  int32_t Clamp(int32_t v) const {
    return static_cast<int32_t>(std::clamp<double>(v, aboveMin ? min + 1 : min, max));
  }
  int64_t Clamp(int64_t v) const {
    return static_cast<int64_t>(std::clamp<double>(static_cast<double>(v), aboveMin ? min + 1 : min, max));
  }
  // "from 0 to 1000" / "above 0 and at most 1000"
  std::string Text() const;
};

// Closed range [min, max].
constexpr TableRange Between(std::string_view name, double min, double max) { return {name, min, max}; }
// Range (min, max].
constexpr TableRange Above(std::string_view name, double min, double max) { return {name, min, max, true}; }
constexpr TableRange WithDefault(TableRange range, double fallback) {
  range.hasDefault = true;
  range.fallback = fallback;
  return range;
}

namespace table_range {

// Shared bounds: the arena is tens of units wide, a match lasts 90 seconds.
inline constexpr double kMaxDistance = 1000;   // world units
inline constexpr double kMaxSpeed = 1000;      // units per second
inline constexpr double kMaxSeconds = 3600;
inline constexpr double kMaxLevel = 100000;    // experience levels
inline constexpr double kMaxPrice = 1e15;      // gold, exact in a double
inline constexpr double kMaxReward = 1000000;  // gold or experience of one match
inline constexpr double kMaxCurveValue = 1000;

namespace main_config {
inline constexpr TableRange wallNum = WithDefault(Between("wallNum", 0, 1000), 18);
inline constexpr TableRange StartRadius = Above("StartRadius", 5, kMaxDistance);
inline constexpr TableRange EndRadius = Between("EndRadius", 0, kMaxDistance);
inline constexpr TableRange ReduceRadiusTime = Between("ReduceRadiusTime", 0, kMaxSeconds);
inline constexpr TableRange ReduceRadiusSpeed = Between("ReduceRadiusSpeed", 0, kMaxSpeed);
inline constexpr TableRange foodY = Between("foodY", 0, 100);
inline constexpr TableRange CameraMovePostion = Between("CameraMovePostion", -kMaxDistance, kMaxDistance);
inline constexpr TableRange CameraMove = Between("CameraMove", -kMaxCurveValue, kMaxCurveValue);
inline constexpr TableRange MoveTime = Between("MoveTime", 0, 60);
}  // namespace main_config

namespace map_config {
inline constexpr TableRange UnlockLevel = Between("UnlockLevel", 0, kMaxLevel);
inline constexpr TableRange FoodNum = Between("FoodNum", 0, 10000);
inline constexpr TableRange AddFoodNum = Between("AddFoodNum", 0, 10000);
}  // namespace map_config

namespace skyhull_config {
inline constexpr TableRange camYLimit = Between("camYLimit", 0, kMaxDistance);
inline constexpr TableRange camYoffsetSpeed = WithDefault(Between("camYoffsetSpeed", 0, 100), 0.33);
inline constexpr TableRange camfieldOfViewSpeed = WithDefault(Between("camfieldOfViewSpeed", 0, 10), 0.5);
inline constexpr TableRange FoodColliderOrginRadius = WithDefault(Above("FoodColliderOrginRadius", 0, 100), 1.5);
inline constexpr TableRange FoodColliderGrowSpeed = WithDefault(Between("FoodColliderGrowSpeed", 0, 1), 0.001);
inline constexpr TableRange ShooterColliderZGrowSpeed = WithDefault(Between("ShooterColliderZGrowSpeed", 0, 100), 0.1);
inline constexpr TableRange skyhullChildSpeed = WithDefault(Above("skyhullChildSpeed", 0, kMaxSpeed), 20);
inline constexpr TableRange CirclePercentage = WithDefault(Between("CirclePercentage", 0, 100), 1);
inline constexpr TableRange TariangleOffSet = WithDefault(Between("TariangleOffSet", 0, 100), 0.5);
inline constexpr TableRange FoodCurve = Between("FoodCurve", -kMaxCurveValue, kMaxCurveValue);
inline constexpr TableRange FoodOnEatCurve = Between("FoodOnEatCurve", -kMaxCurveValue, kMaxCurveValue);
inline constexpr TableRange FoodOnGroundScaleCurve = Between("FoodOnGroundScaleCurve", -kMaxCurveValue, kMaxCurveValue);
inline constexpr TableRange FoodOnEatScaleCurve = Between("FoodOnEatScaleCurve", -kMaxCurveValue, kMaxCurveValue);
inline constexpr TableRange AirDeadFoodNum = WithDefault(Between("AirDeadFoodNum", 0, 1000), 10);
inline constexpr TableRange AirDeadFoodRadius = WithDefault(Above("AirDeadFoodRadius", 0, kMaxDistance), 5);
inline constexpr TableRange AirDeadFoodDistance = Between("AirDeadFoodDistance", 0, kMaxDistance);
inline constexpr TableRange AirChildFoodRate = WithDefault(Between("AirChildFoodRate", 0, 100), 50);
// A skin row's movement values.
inline constexpr TableRange speed = Above("speed", 0, kMaxSpeed);
inline constexpr TableRange turnSpeedFactor = Above("turnSpeedFactor", 0, 1000);
inline constexpr TableRange maxTiltAngle = Between("maxTiltAngle", 0, 90);
inline constexpr TableRange turnSpeed = Between("turnSpeed", 0, 360);
inline constexpr TableRange chaseSpeed = Above("chaseSpeed", 0, kMaxSpeed);
inline constexpr TableRange UnlockLevel = Between("UnlockLevel", 0, kMaxLevel);
}  // namespace skyhull_config

namespace ai_config {
inline constexpr TableRange CanGotoAttackTime = Between("CanGotoAttackTime", 0, kMaxSeconds);
inline constexpr TableRange GotoAttackDelayTime = Between("GotoAttackDelayTime", 0, kMaxSeconds);
inline constexpr TableRange ForeachAttackRadius = Above("ForeachAttackRadius", 0, kMaxDistance);
// Bearings, degrees from -180 to 180.
inline constexpr TableRange ForeachAttackAngle = Between("ForeachAttackAngle", -180, 180);
inline constexpr TableRange RunAwayAngle = Between("RunAwayAngle", -180, 180);
inline constexpr TableRange RunAwayDelayTimer = Between("RunAwayDelayTimer", 0, kMaxSeconds);
inline constexpr TableRange MaxAttackTimer = Between("MaxAttackTimer", 0, kMaxSeconds);
inline constexpr TableRange AttackChildCounts = Between("AttackChildCounts", 0, kFleetLimit);
inline constexpr TableRange ForeachFoodRadius = Above("ForeachFoodRadius", 0, kMaxDistance);
inline constexpr TableRange EatFoodChildCount = Between("EatFoodChildCount", 0, kFleetLimit);
inline constexpr TableRange RunRadius = Above("RunRadius", 0, kMaxDistance);
// FireSkill: bullet start speed and acceleration; RangeSkill: searchlight width and length,
// which lose 0.8 in the zone's scale.
inline constexpr TableRange FireSpeed = Above("value", 0, kMaxSpeed);
inline constexpr TableRange FireAcceleration = Between("value2", 0, kMaxSpeed);
inline constexpr TableRange RangeWidth = Above("value", 0.8, kMaxDistance);
inline constexpr TableRange RangeLength = Above("value2", 0.8, kMaxDistance);
}  // namespace ai_config

namespace shop_skill_config {
inline constexpr TableRange bulletMaxSpeed = WithDefault(Above("bulletMaxSpeed", 0, kMaxSpeed), 20);
inline constexpr TableRange goldValue = Between("goldValue", 0, kMaxPrice);
inline constexpr TableRange RangeWidth = Above("value", 0.8, kMaxDistance);
inline constexpr TableRange RangeLength = Above("value2", 0.8, kMaxDistance);
inline constexpr TableRange BulletSpeed = Above("value", 0, kMaxSpeed);
inline constexpr TableRange BulletAcceleration = Between("value2", 0, kMaxSpeed);
inline constexpr TableRange OfflineGold = Between("value", 0, kMaxReward);
inline constexpr TableRange OfflineUnused = Between("value2", -kMaxReward, kMaxReward);
// Minutes: a year at most.
inline constexpr TableRange OfflineTimeMin = Between("OfflineTimeMin", 0, 525600);
inline constexpr TableRange OfflineTimeMax = Between("OfflineTimeMax", 0, 525600);
inline constexpr TableRange botIndexOfsset = WithDefault(Between("botIndexOfsset", 0, 1000), 2);
}  // namespace shop_skill_config

namespace user_config {
inline constexpr TableRange Reward = Between("", 0, kMaxReward);
// Entries 1 to 9: the experience a level costs.
inline constexpr TableRange LevelCost = Above("", 0, 1e9);
}  // namespace user_config

}  // namespace table_range

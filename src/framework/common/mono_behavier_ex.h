// MonoBehavierEx: small helpers shared by ships, bots and screens: random names, time and
// number texts, delayed calls and count-downs on a component, and a little geometry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/matrix4x4.h"
#include "engine/core/routine.h"
#include "engine/core/vector.h"

namespace engine {
class Component;
class Text;
}

class MonoBehavierEx {
 public:
  // A random English-looking surname with an upper-case first letter (the bots' nicknames).
  static std::string GenerateSurname();

  // "mm:ss" of a number of seconds: 65 gives "01:05", 3600 gives "60:00". Negative counts
  // read as 0.
  static std::string ConvertIntToTime(int32_t countTime);

  // Starts IECountDown on `mono`: once a second, from countDownTime down to 1, calls
  // updateTextFunc with ConvertIntToTime of that second. Nothing happens for 0 or less.
  static engine::RoutineId CountDown(engine::Component& mono, int32_t countDownTime,
                                     std::function<void(const std::string&)> updateTextFunc);
  static engine::Routine IECountDown(int32_t countDownTime, std::function<void(const std::string&)> updateTextFunc);

  // Starts IEWait on `mono`: after delayTime seconds of scaled game time, calls func (if any).
  static engine::RoutineId Wait(engine::Component& mono, float delayTime, std::function<void()> func);
  static engine::Routine IEWait(float delayTime, std::function<void()> func);

  // headStr followed by `value` in short form: plain below 10000, else thousands (k),
  // millions from 10^8 (m) or billions from 10^12 (b) with `remainder` decimals cut, not
  // rounded, and left out when they are all zero: 12345 gives "12.3k", 12000 "12k" for
  // remainder 1. Negative values read as their magnitude with a minus sign; `remainder` is
  // kept within what the unit can show (0 to 3, 6 or 9).
  static std::string LongUnitString(int64_t value, int32_t remainder, std::string_view headStr);
  // Sets `text` to LongUnitString; no text, nothing done.
  static void TextLongUnit(engine::Text* text, int64_t value, int32_t remainder, std::string_view headStr);

  // Up to 1000 plain, above with thousands grouped: 1000 gives "1000", 1001 gives "1,001".
  static std::string TextThousandUnit(int64_t value);

  // A random string of GetASCLL characters, its length random in [mix, max).
  static std::string RangeANick(int32_t mix, int32_t max);
  // 0 '*', 1 '.', 2..29 '?', '@', 'A'..'Z', 30..55 'a'..'z', anything else ' '.
  static char GetASCLL(int32_t a);

  // A uniformly random point of the disc of `radius` on the ground plane (y = 0).
  static engine::Vector3 RandomXZ(float radius);
  // The matrix that flattens a point onto the ground: (x, y, z) to (x, 0, z).
  static engine::Matrix4x4 GetYZeroMatrix4x4();

  // The steering factor in [-1, 1] that turns yaw `playerRotationY` towards `targetRotation`
  // (degrees in [0, 360]) the short way round: full within more than 10 x turnSpeedFactor
  // degrees, proportional inside them, 0 when the headings agree.
  static float GetTurnFactorForInput(float playerRotationY, float targetRotation, float turnSpeedFactor);

  // True when a UI raycast at the current pointer position hits any UI element.
  static bool CheckGuiRaycastObjects();

  // Editor debug view only; a build without the editor draws nothing.
  static void DrawCircle(engine::Vector3 center, float radius, int32_t edgeNumber);
};

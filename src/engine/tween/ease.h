// Easing: the preset curves a tween's progress runs through, and the evaluation of a designer's
// AnimationCurve as an easing.
#pragma once

#include <cstdint>

namespace engine {

class AnimationCurve;

// Default stands for the package's default easing (OutQuad); it comes first so that a setting
// nobody touched eases like a tween nobody configured.
enum class Ease : uint8_t {
  Default,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for a linear progress `t` in [0, 1]: 0 at 0 and 1 at 1; Back and Elastic
// overshoot in between. `t` outside [0, 1] is clamped.
float EaseValue(Ease ease, float t);

// An AnimationCurve used as an easing: its time axis is stretched so that its last key's time
// stands for the end of the tween, and its value is the progress. A curve without keys eases
// linearly.
float EaseValue(const AnimationCurve& curve, float t);

}  // namespace engine

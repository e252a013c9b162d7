// Easing presets at known points, their ends, and a curve used as an easing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/animation_curve.h"
#include "engine/tween/ease.h"

using namespace engine;

// Checks EaseValue by direct calls, with no engine or clock behind them. A table drives the preset
// overload at interior points within a small tolerance, a loop over the enum's numeric range
// checks the ends and out-of-range input, and the last test feeds the curve overload. The tests
// share no state, so their order does not matter.
TEST(Ease, PresetsAtKnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},       {Ease::Default, 0.5f, 0.75f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.2928932f}, {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutExpo, 0.5f, 0.96875f}, {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryPresetRunsFromZeroToOneAndClampsItsInput) {
  // Relies on the enum values being contiguous from Default to InOutBounce; a preset numbered
  // outside that span would go untested.
  for (int e = static_cast<int>(Ease::Default); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    Ease ease = static_cast<Ease>(e);
    EXPECT_FLOAT_EQ(EaseValue(ease, 0.0f), 0.0f) << e;
    EXPECT_FLOAT_EQ(EaseValue(ease, 1.0f), 1.0f) << e;
    EXPECT_FLOAT_EQ(EaseValue(ease, -3.0f), 0.0f) << e;
    EXPECT_FLOAT_EQ(EaseValue(ease, 7.0f), 1.0f) << e;
    EXPECT_FLOAT_EQ(EaseValue(ease, std::nanf("")), 0.0f) << e;
  }
}

TEST(Ease, CurveIsStretchedToItsLastKey) {
  // The last key sits at time 2, so input 0.5 samples the curve at time 1 and gives 0.5;
  // unstretched it would give 0.25.
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 1);
  EXPECT_NEAR(EaseValue(curve, 0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(EaseValue(curve, 1.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(EaseValue(AnimationCurve{}, 0.3f), 0.3f, 1e-6f) << "a curve without keys eases linearly";
}

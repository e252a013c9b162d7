// Frame timing: fixed steps per frame, time scale, catch-up bound, fixed-step views of time.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {
// Reads the clock through the global engine, so what it records is the delta visible to any
// component during a fixed step. It needs a running engine.
struct FixedCounter : Component {
  int steps = 0;
  float seenDelta = 0;
  void FixedUpdate() override {
    ++steps;
    seenDelta = Engine::Get().clock().deltaTime();
  }
};
}  // namespace

TEST_F(EngineTest, FixedStepsPerFrameAtCommonFrameRates) {
  auto* counter = scene().CreateObject("c")->AddComponent<FixedCounter>();
  // A 60 fps frame lasts 0.0167 s, less than one step, so some frames run none. A 24 fps frame
  // lasts 0.0417 s and runs two, or three once the leftovers add up.
  struct Case {
    int fps;
    int minPerFrame, maxPerFrame;
  };
  // One second of frames always runs 50 fixed steps of 0.02 s.
  for (const Case& c : {Case{60, 0, 1}, Case{50, 1, 1}, Case{24, 2, 3}}) {
    int before = counter->steps;
    for (int f = 0; f < c.fps; ++f) {
      int stepBefore = counter->steps;
      engine.Step(1.0 / c.fps);
      int perFrame = counter->steps - stepBefore;
      EXPECT_GE(perFrame, c.minPerFrame) << c.fps << " fps, frame " << f;
      EXPECT_LE(perFrame, c.maxPerFrame) << c.fps << " fps, frame " << f;
    }
    // One step of slack covers time carried over from the previous rate and rounding at the end.
    EXPECT_NEAR(counter->steps - before, 50, 1) << c.fps << " fps";
  }
  EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f) << "deltaTime reads the fixed step inside FixedUpdate";
}

TEST_F(EngineTest, ClockBoundsCatchUpAndScalesTime) {
  auto* counter = scene().CreateObject("c")->AddComponent<FixedCounter>();
  engine.Step(0.0);  // Start
  engine.Step(2.0);  // a two-second stall
  // 0.25 / 0.02 is 12.5, which gives 12 whole steps and leaves 0.01 s over. Real time below still
  // counts the full two seconds.
  EXPECT_EQ(counter->steps, 12) << "a quarter second at most: 12 steps plus the remainder";
  EXPECT_FLOAT_EQ(engine.clock().deltaTime(), 0.25f);
  EXPECT_NEAR(engine.clock().realtimeSinceStartup(), 2.0, 1e-9);

  engine.clock().timeScale(0.5f);
  double t0 = engine.clock().time();
  engine.Step(0.1);
  EXPECT_NEAR(engine.clock().time() - t0, 0.05, 1e-6);
  EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime(), 0.1f);
  engine.clock().timeScale(0.0f);
  int steps = counter->steps;
  engine.RunFrames(10);
  EXPECT_EQ(counter->steps, steps) << "paused time runs no fixed steps";
  // Paused frames are counted too: 1 + 1 + 1 + 10 = 13.
  EXPECT_EQ(engine.clock().frameCount(), 13);
}

TEST_F(EngineTest, ClockCapsCatchUpStepsPerFrame) {
  auto* counter = scene().CreateObject("c")->AddComponent<FixedCounter>();
  engine.Step(0.0);  // Start
  engine.clock().maximumFixedStepsPerFrame(Clock::kWindowedFixedSteps);
  ASSERT_EQ(Clock::kWindowedFixedSteps, 4);
  // Slow frames of every length, a remainder left by each: never more than the cap, and game
  // time moves exactly as far as the steps that ran (plus what is left in the accumulator).
  for (double slow : {0.09, 0.15, 0.021, 0.3, 0.079, 1.0, 0.0166}) {
    const int before = counter->steps;
    const double t0 = engine.clock().time();
    engine.Step(slow);
    const int ran = counter->steps - before;
    EXPECT_LE(ran, 4) << slow << " s frame";
    EXPECT_LE(engine.clock().time() - t0, 4 * 0.02 + 1e-9) << slow << " s frame";
    EXPECT_NEAR(engine.clock().time(), engine.clock().fixedTime(), 0.02 + 1e-9) << "fixed time keeps up";
  }
  // Ten frames of 0.1 s in a row: each runs the cap, none more; the backlog does not grow.
  for (int f = 0; f < 10; ++f) {
    const int before = counter->steps;
    engine.Step(0.1);
    EXPECT_EQ(counter->steps - before, 4) << "frame " << f;
  }
  // Frames at 60 fps are untouched by the cap.
  const double t0 = engine.clock().time();
  for (int f = 0; f < 60; ++f) engine.Step(1.0 / 60);
  EXPECT_NEAR(engine.clock().time() - t0, 1.0, 1e-6);
  engine.clock().maximumFixedStepsPerFrame(0);
  EXPECT_EQ(engine.clock().maximumFixedStepsPerFrame(), 1) << "at least one step a frame";
}

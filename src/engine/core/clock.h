// Game time: scaled and unscaled frame deltas, the fixed step and its catch-up bound, the
// frame count. Headless runs feed it a virtual frame delta, so nothing ever waits on the wall.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  // Scaled frame delta; inside FixedUpdate it reads the fixed step, as game code expects.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void fixedDeltaTime(float seconds);
  // Scaled game time since start; inside FixedUpdate, the time of the fixed step.
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void timeScale(float scale);
  // The most scaled time one frame may take, so a stall doesn't run a burst of fixed steps.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void maximumDeltaTime(float seconds);
  // The most fixed steps one frame runs (at least 1). A frame that falls further behind takes
  // less game time instead, so one slow frame cannot make the next one slower still. No cap
  // beyond maximumDeltaTime by default (tests and headless runs step large virtual frames on
  // purpose); the windowed run sets kWindowedFixedSteps.
  static constexpr int kWindowedFixedSteps = 4;
  int maximumFixedStepsPerFrame() const { return maximumFixedSteps_; }
  void maximumFixedStepsPerFrame(int steps);
  int64_t frameCount() const { return frameCount_; }
  bool inFixedTimeStep() const { return inFixedStep_; }

  // Frame step bookkeeping (called by the engine only).
  void BeginFrame(double unscaledDelta);
  // True while another fixed step is due this frame; advances the fixed time when it is.
  bool NextFixedStep();
  void EndFixedSteps() { inFixedStep_ = false; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 0.25f;
  int maximumFixedSteps_ = 1 << 20;
  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double accumulator_ = 0;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine

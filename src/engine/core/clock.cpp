// Frame and fixed-step timing.
#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

// BeginFrame banks each frame's scaled time, and NextFixedStep, called until it returns false,
// spends it one fixed step at a time; the remainder carries over.
void Clock::fixedDeltaTime(float seconds) { fixedDeltaTime_ = std::max(seconds, 0.0001f); }

void Clock::timeScale(float scale) { timeScale_ = std::max(scale, 0.0f); }

void Clock::maximumDeltaTime(float seconds) { maximumDeltaTime_ = std::max(seconds, 0.0001f); }

void Clock::maximumFixedStepsPerFrame(int steps) { maximumFixedSteps_ = std::max(steps, 1); }

void Clock::BeginFrame(double unscaledDelta) {
  unscaledDelta = std::max(unscaledDelta, 0.0);
  unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
  unscaledTime_ += unscaledDelta;
  double scaled = std::min(unscaledDelta * timeScale_, static_cast<double>(maximumDeltaTime_));
  // The step budget: what the accumulator may reach so that at most maximumFixedSteps_ steps
  // run. Game time follows the capped delta, so time and the fixed time stay together.
  const double budget = static_cast<double>(maximumFixedSteps_) * fixedDeltaTime_ - accumulator_;
  scaled = std::max(0.0, std::min(scaled, budget));
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;
  accumulator_ += scaled;
  ++frameCount_;
}

bool Clock::NextFixedStep() {
  // The tolerance keeps 50 frames a second at exactly one step a frame despite rounding.
  constexpr double kTolerance = 1e-7;
  if (accumulator_ + kTolerance < fixedDeltaTime_) {
    inFixedStep_ = false;
    return false;
  }
  // The tolerance can grant a step slightly early, which would leave the accumulator below zero.
  accumulator_ = std::max(0.0, accumulator_ - fixedDeltaTime_);
  fixedTime_ += fixedDeltaTime_;
  inFixedStep_ = true;
  return true;
}

}  // namespace engine

// HeadlessScreens: the screens' part of the flow for runs without UI. It plays the timings the
// real screens have and advances the flow as they would: the hall's start button (optional,
// after a pause), the guide (0.5 s fade-in, 1.5 s wait, then Play), the play screen's 90 s
// clock with the arena shrink, the settle screen's ranking and result, and its "ResetBtn"
// (optional, after a pause); and the hall's gold (1.2 s after the coins start) and experience,
// reporting a level gained to the statistics as the hall does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/screen_seams.h"

class FactoryMgr;

// The result the settle screen records for the match just ended.
struct MatchResult {
  bool settled = false;
  int32_t place = 0;  // 0 is first
  int32_t kills = 0;
  int32_t playerChildren = 0;
  bool playerDestroyed = false;
  int32_t gold = 0;                  // GetRankGold of the place and kills (MatchSettle)
  std::vector<int32_t> fleetSizes;   // every host's child count, in roster order
  float matchSeconds = 0.0f;         // game time from the play screen's start to OverLoading
};

class HeadlessScreens : public ScreenSeams {
 public:
  struct Options {
    // Seconds in the hall before the start button is pressed; negative: never (a test presses it).
    float hallSeconds = 1.0f;
    // Seconds on the settle screen before "ResetBtn"; negative: never.
    float settleSeconds = -1.0f;
  };

  static constexpr int32_t kMatchSeconds = 90;
  // The last seconds of the clock, each announced with CountdownTick.
  static constexpr int32_t kCountdownTicks = 10;
  static constexpr float kGuideSeconds = 2.0f;  // fade-in 0.5 s, then a 1.5 s timer
  static constexpr float kGoldDelaySeconds = 1.2f;

  HeadlessScreens() = default;
  explicit HeadlessScreens(Options options) : options_(options) {}

  engine::SceneObject* OpenScreen(const std::string& path) override;
  void CloseScreen(const std::string& path) override;
  void HallSetEX() override {}
  void HallPlayGlodAnimation() override;
  void HallPlayEXAnimation() override;
  void PlayPreClose() override;
  void Update() override;

  const MatchResult& lastResult() const { return result_; }
  // Seconds left on the play screen's clock.
  int32_t countTime() const { return countTime_; }
  int32_t matchesSettled() const { return matchesSettled_; }
  // Every screen path opened, in order (for tests and the summary).
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  struct Delayed {
    float remaining;
    std::function<void()> call;
  };
  void After(float seconds, std::function<void()> call);
  void StartPlayClock();
  void StepPlayClock(float dt);
  void Settle();

  Options options_;
  std::vector<Delayed> delayed_;
  std::vector<std::string> opened_;
  bool playRunning_ = false;
  float timer_ = 0.0f;
  int32_t countTime_ = kMatchSeconds;
  int32_t reduceRadiusTime_ = 0;
  double playStartTime_ = 0.0;
  double playEndTime_ = 0.0;
  MatchResult result_;
  int32_t matchesSettled_ = 0;
};

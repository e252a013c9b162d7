// Tween runner cost: one frame's step of 1,000 running tweens, against the same 1,000 eased
// scale writes done by hand (the baseline), so the ratio shows what the runner adds per tween.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"

namespace {

using namespace engine;

constexpr int kTweens = 1000;
constexpr float kDelta = 1.0f / 60.0f;

// Mean microseconds per step of each, kept for the closing line.
struct Summary {
  double runnerUs = 0, handUs = 0;
  ~Summary() {
    if (runnerUs > 0 && handUs > 0)
      std::printf("tweens: %d running, step %.2f us (%.1f ns a tween), by hand %.2f us, ratio %.1f\n", kTweens,
                  runnerUs, runnerUs * 1000.0 / kTweens, handUs, runnerUs / handUs);
  }
} g_summary;

std::vector<Transform*> MakeTargets(Engine& e) {
  std::vector<Transform*> out;
  out.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) out.push_back(&e.scene().CreateObject("t")->transform());
  return out;
}

template <class F>
void Timed(benchmark::State& state, double& meanUs, F step) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    step();
    benchmark::ClobberMemory();
  }
  std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  meanUs = elapsed.count() / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_TweenStepByHand1000(benchmark::State& state) {
  Log::SetMinLevel(LogLevel::Warning);
  Engine e;
  auto targets = MakeTargets(e);
  double time = 0;
  Timed(state, g_summary.handUs, [&] {
    time += kDelta;
    float f = EaseValue(Ease::InOutSine, static_cast<float>(time - static_cast<int64_t>(time)));
    for (Transform* t : targets) t->localScale(Vector3(1, 1, 1) * (1.0f + f));
  });
}
BENCHMARK(BM_TweenStepByHand1000);

void BM_TweenStep1000Running(benchmark::State& state) {
  Log::SetMinLevel(LogLevel::Warning);
  Engine e;
  auto targets = MakeTargets(e);
  // Endless yoyo loops keep every tween running however long the benchmark runs.
  for (Transform* t : targets) Tween::Scale(t, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  Timed(state, g_summary.runnerUs, [&] { e.tweens().Step(kDelta, kDelta); });
  state.counters["running"] = static_cast<double>(e.tweens().activeCount());
  if (g_summary.handUs > 0) state.counters["ratio"] = g_summary.runnerUs / g_summary.handUs;
}
BENCHMARK(BM_TweenStep1000Running);

}  // namespace

// Event bus dispatch: one event to an id with 100 receivers, against calling the same 100
// handlers straight from a vector (the baseline the ratio is taken against).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "framework/event/dispatcher.h"

namespace {

constexpr int32_t kId = 108;
constexpr int kReceivers = 100;

// Mean nanoseconds of the baseline's iterations; the dispatch benchmarks report their ratio to it.
double g_baselineNs = 0;

template <class Body>
double MeanNs(benchmark::State& state, Body&& body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return state.iterations() ? elapsed.count() / static_cast<double>(state.iterations()) : 0;
}

void ReportRatio(benchmark::State& state, double meanNs) {
  if (g_baselineNs > 0) state.counters["ratio"] = meanNs / g_baselineNs;
}

struct GoldListener {
  void OnUpdateGold(int64_t gold) { total += gold; }
  int64_t total = 0;
};

void BM_EventDispatchBaseline(benchmark::State& state) {
  std::vector<GoldListener> listeners(kReceivers);
  std::vector<OrvBasic::Common::Action<int64_t>> actions;
  for (auto& l : listeners) actions.emplace_back(&l, &GoldListener::OnUpdateGold);
  g_baselineNs = MeanNs(state, [&] {
    for (const auto& a : actions) a.Invoke(1);
  });
  benchmark::DoNotOptimize(listeners.front().total);
}
BENCHMARK(BM_EventDispatchBaseline);

void BM_EventDispatch100Receivers(benchmark::State& state) {
  EventDispatchSync::Dispatcher bus;
  std::vector<GoldListener> listeners(kReceivers);
  for (auto& l : listeners) bus.RegisterReceiver(kId, &l, &GoldListener::OnUpdateGold);
  ReportRatio(state, MeanNs(state, [&] { bus.Dispatch<int64_t>(kId, 1); }));
  benchmark::DoNotOptimize(listeners.front().total);
}
BENCHMARK(BM_EventDispatch100Receivers);

// Half of the id's receivers take another payload type: the walk passes over them.
void BM_EventDispatch100MixedTypes(benchmark::State& state) {
  struct LevelListener {
    void OnUpdateLevel(int32_t level) { last = level; }
    int32_t last = 0;
  };
  EventDispatchSync::Dispatcher bus;
  std::vector<GoldListener> gold(kReceivers / 2);
  std::vector<LevelListener> level(kReceivers / 2);
  for (int i = 0; i < kReceivers / 2; ++i) {
    bus.RegisterReceiver(kId, &gold[i], &GoldListener::OnUpdateGold);
    bus.RegisterReceiver(kId, &level[i], &LevelListener::OnUpdateLevel);
  }
  ReportRatio(state, MeanNs(state, [&] { bus.Dispatch<int64_t>(kId, 1); }));
  benchmark::DoNotOptimize(gold.front().total);
}
BENCHMARK(BM_EventDispatch100MixedTypes);

}  // namespace

// The fixed step of a match world at full fleets: the shipped tables and templates, nine bots
// and the player, every host topped up to 1,252 child planes (12,520 in all), then one frame of
// exactly one 0.02 s fixed step at a time (ship core, bots, food, contact pass, frame phases).
// Prints the time per step and its share of the 20 ms step budget (goal: at most 5 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_match.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_child.h"

namespace {

constexpr double kStepBudgetMs = 20.0;

// The repository's data folder, next to this file's folder.
std::string DataDir() {
  if (const char* dir = std::getenv("SKYHULL_DATA")) return dir;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
}

struct MatchSummary {
  double stepMs = 0;
  int64_t children = 0;
  uint64_t checksum = 0;
  ~MatchSummary() {
    if (stepMs > 0)
      std::printf("match fixed step: %.3f ms per step with %lld child planes, %.2f %% of the %.0f ms budget"
                  " (world checksum %016llx)\n",
                  stepMs, static_cast<long long>(children), 100.0 * stepMs / kStepBudgetMs, kStepBudgetMs,
                  static_cast<unsigned long long>(checksum));
  }
} g_match;

void BM_MatchFixedStep(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  GameTables tables;
  std::string error;
  if (!LoadAllTables(DataDir(), tables, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::EngineOptions options;
  options.seed = 3;
  options.dataDir = DataDir();
  engine::Engine engine(options);
  GameMain* main = bench::StartMatch(engine, tables);
  FactoryMgr& factory = *main->GameLogic()->FactoryMgr;
  auto topUp = [&] {
    for (const auto& host : factory.skyhullPoolList)
      if (SkyhullBase* ship = host.Get())
        ship->SpwnAirChilds(SkyhullBase::kFormationPointCount - ship->childAirPlaneCount());
  };
  topUp();
  const double step = engine.clock().fixedDeltaTime();
  for (int i = 0; i < 5; ++i) engine.Step(step);  // the first contacts' enters, pools warmed

  int64_t steps = 0;
  double totalMs = 0;
  for (auto _ : state) {
    // Fleets shrink as they shoot each other; keep them full outside the timed part.
    if (steps % 50 == 0) {
      state.PauseTiming();
      topUp();
      state.ResumeTiming();
    }
    auto start = std::chrono::steady_clock::now();
    engine.Step(step);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++steps;
  }
  g_match.stepMs = totalMs / static_cast<double>(steps);
  g_match.children = bench::CountChildren(factory);
  g_match.checksum = bench::WorldChecksum(factory);
  state.counters["children"] = static_cast<double>(g_match.children);
  state.counters["budget_pct"] = 100.0 * g_match.stepMs / kStepBudgetMs;
}

}  // namespace

BENCHMARK(BM_MatchFixedStep)->Iterations(300)->Unit(benchmark::kMillisecond);

// One whole headless match through the flow, as `skyhull --headless` plays it: the real screens,
// the autopilot and the match driver, from the first hall to the next hall's payment. Prints
// the game time played per second of wall time, as a multiple of real time (goal: 1,000x or
// better on one core), and the match's line, which must not change with the speed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "game/flow/headless_match.h"
#include "ui/screens/ui_screen_seams.h"

namespace {

std::string DataDir() {
  if (const char* dir = std::getenv("SKYHULL_DATA")) return dir;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
}

struct HeadlessSummary {
  double gameSeconds = 0;
  double wallSeconds = 0;
  std::string line;
  ~HeadlessSummary() {
    if (wallSeconds > 0)
      std::printf("headless match: %.1f game seconds in %.3f s of wall time per match, %.0fx real time\n  %s\n",
                  gameSeconds, wallSeconds, gameSeconds / wallSeconds, line.c_str());
  }
} g_headless;

void BM_HeadlessMatch(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  double game = 0;
  double wall = 0;
  for (auto _ : state) {
    HeadlessRunOptions run;
    run.engine.headless = true;
    run.engine.prefsPath = ":memory:";
    run.engine.dataDir = DataDir();
    run.engine.seed = 7;
    run.matches = 1;
    run.makeScreens = [] { return CreateUIScreenSeams(engine::Engine::Get().assets()); };
    const auto start = std::chrono::steady_clock::now();
    HeadlessRunResult result = RunHeadlessMatches(run);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.exitCode != 0 || result.reports.empty()) {
      state.SkipWithError(result.error.empty() ? "the match did not end" : result.error.c_str());
      return;
    }
    game += static_cast<double>(result.frames) * run.engine.frameDelta;
    g_headless.line = MatchReportLine(result.reports.front());
  }
  const double n = static_cast<double>(state.iterations());
  g_headless.gameSeconds = game / n;
  g_headless.wallSeconds = wall / n;
  state.counters["x_realtime"] = game / wall;
}

}  // namespace

BENCHMARK(BM_HeadlessMatch)->Iterations(5)->Unit(benchmark::kMillisecond);

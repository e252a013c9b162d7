// The match bench's fixed step in the WebAssembly build, run under Node: the shipped tables and
// templates, nine bots and the player, every host topped up to full fleets, then 300 frames of
// exactly one 0.02 s fixed step each, the top-ups (every 50 steps) outside the timed part. The
// same seed as bench/match_bench.cpp; scripts/bench-web prints the ratio of the two.
//
//   node --no-experimental-fetch build/wasm/skyhull_match_bench.js data
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "../bench_match.h"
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

constexpr int kSteps = 300;
constexpr double kStepBudgetMs = 20.0;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: node --no-experimental-fetch skyhull_match_bench.js DATA_DIR\n");
    return 2;
  }
  const std::string dataDir = argv[1];
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  GameTables tables;
  std::string error;
  if (!LoadAllTables(dataDir, tables, &error)) {
    std::fprintf(stderr, "match bench: %s\n", error.c_str());
    return 2;
  }
  engine::EngineOptions options;
  options.seed = 3;
  options.dataDir = dataDir;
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
  // The first contacts' enters and warm pools, as natively; and more: V8 first runs the module
  // from its baseline compiler and swaps in optimised code for hot functions in the background,
  // so the timed steps see the steady state a 4,500-step match runs in.
  for (int i = 0; i < 50; ++i) engine.Step(step);

  double totalMs = 0;
  for (int steps = 0; steps < kSteps; ++steps) {
    if (steps % 50 == 0) topUp();
    const auto start = std::chrono::steady_clock::now();
    engine.Step(step);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double stepMs = totalMs / kSteps;
  std::printf("match fixed step: %.3f ms per step with %lld child planes, %.2f %% of the %.0f ms budget"
              " (world checksum %016llx)\n",
              stepMs, static_cast<long long>(bench::CountChildren(factory)), 100.0 * stepMs / kStepBudgetMs, kStepBudgetMs,
              static_cast<unsigned long long>(bench::WorldChecksum(factory)));
  return 0;
}

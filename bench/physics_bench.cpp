// The contact pass at full fleets: ten fleets of 1,252 solid child planes around their hosts
// over a disc of radius 60, and ten 8x8 searchlight zones, through the hashed grid, the runs of
// neighbouring colliders and the all-pairs walk of the same world. Prints the ratios once all
// have run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/log.h"

namespace {

using namespace engine;

constexpr int kFleets = 10;
constexpr int kPlanesPerFleet = 1252;
constexpr float kArenaRadius = 60;

void BuildFleets(Scene& scene) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 1), radius(0.3f, 0.5f);
  for (int f = 0; f < kFleets; ++f) {
    // Hosts on a ring; each fleet packs a disc around its host, all inside the arena.
    float angle = 2 * Mathf::PI * f / kFleets;
    SceneObject* host = scene.CreateObject("host" + std::to_string(f));
    host->transform().position({std::cos(angle) * 45, 0, std::sin(angle) * 45});
    host->transform().eulerAngles({0, angle * Mathf::Rad2Deg, 0});
    for (int p = 0; p < kPlanesPerFleet; ++p) {
      float r = (kArenaRadius - 45) * std::sqrt(unit(rng)), a = 2 * Mathf::PI * unit(rng);
      SceneObject* plane = scene.CreateObject("plane", &host->transform());
      plane->transform().localPosition({std::cos(a) * r, 0, std::sin(a) * r});
      plane->AddComponent<SphereCollider>(radius(rng));
    }
    SceneObject* light = scene.CreateObject("searchlight", &host->transform());
    light->transform().localPosition({0, 0, 6});
    light->AddComponent<BoxCollider>(Vector3(8, 2, 8))->isTrigger(true);
  }
}

// Mean milliseconds per pass of each mode, kept for the closing line.
struct Summary {
  double gridMs = 0, runsMs = 0, allPairsMs = 0;
  ~Summary() {
    if (gridMs > 0 && allPairsMs > 0)
      std::printf("contact pass: broad phase %.3f ms, all pairs %.3f ms, ratio %.1f\n", gridMs, allPairsMs,
                  allPairsMs / gridMs);
    if (runsMs > 0 && allPairsMs > 0)
      std::printf("contact pass: runs %.3f ms, all pairs %.3f ms, ratio %.1f\n", runsMs, allPairsMs,
                  allPairsMs / runsMs);
  }
} g_summary;

void ContactPass(benchmark::State& state, BroadPhase mode, double& meanMs) {
  Log::SetMinLevel(LogLevel::Warning);
  Engine engine;
  BuildFleets(engine.scene());
  PhysicsWorld& physics = engine.physics();
  physics.SetBroadPhase(mode);
  physics.Step();  // the enters; every timed pass after it is all stays

  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) physics.Step();
  std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  meanMs = elapsed.count() / static_cast<double>(state.iterations());

  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["contacts"] = static_cast<double>(physics.contactCount());
  if (mode == BroadPhase::AllPairs && g_summary.gridMs > 0) state.counters["ratio"] = meanMs / g_summary.gridMs;
}

void BM_ContactPassGrid(benchmark::State& state) { ContactPass(state, BroadPhase::Grid, g_summary.gridMs); }
void BM_ContactPassRuns(benchmark::State& state) { ContactPass(state, BroadPhase::Runs, g_summary.runsMs); }
void BM_ContactPassAllPairs(benchmark::State& state) {
  ContactPass(state, BroadPhase::AllPairs, g_summary.allPairsMs);
}

// Fixed iteration counts: one scene build per mode and a couple of seconds in all.
BENCHMARK(BM_ContactPassGrid)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContactPassRuns)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContactPassAllPairs)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmark program's one main (every bench/*.cpp links into the same executable).
BENCHMARK_MAIN();

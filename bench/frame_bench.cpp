// The whole frame at ten full fleets without a display: the simulation's fixed steps, the
// per-frame updates and the GL-free render submission (meshes batched with their stand-ins,
// trails, particles, labels), as a windowed run makes them, minus the GL driver. The same
// frame of a normal match (fleets as they come) runs beside it; prints both and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_match.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/label_builder.h"
#include "engine/render/particle_field.h"
#include "engine/render/trail_ribbons.h"
#include "engine/render/world_batch.h"
#include "engine/ui/font.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_player.h"

namespace {

// Runs a seeded match twice, once with every host kept topped up and once left alone, and times
// whole frames of each. RunFrames loads the tables, builds an engine and starts the match, warms
// up, then steps and submits one frame per benchmark iteration. It takes its own clock readings
// around each frame, and Summarise turns those samples into a mean and a 95th percentile. The
// results land in g_frames, a static object whose destructor prints the comparison at program
// exit, after both benchmarks have written their half.
std::string DataDir() {
  if (const char* dir = std::getenv("SKYHULL_DATA")) return dir;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
}

struct FrameTimes {
  double meanMs = 0, p95Ms = 0;
  // Means over the timed frames: the fixed steps (per step), the per-frame updates and the
  // render submission (meshes, trails, particles, labels).
  double fixedStepMs = 0, updateMs = 0, submitMs = 0;
};

// A half whose benchmark was filtered out or stopped on a load error keeps its zeros, and then
// nothing is printed. The same test keeps the p95 ratio from dividing by zero.
struct FrameSummary {
  FrameTimes full, normal;
  ~FrameSummary() {
    if (full.p95Ms > 0 && normal.p95Ms > 0)
      std::printf("frame without a display (simulation, updates, submission): ten full fleets mean %.2f ms p95 %.2f ms,"
                  " normal match mean %.2f ms p95 %.2f ms, p95 ratio %.1f\n"
                  "  ten full fleets: fixed step %.2f ms, per-frame updates %.2f ms (%.2f x the fixed step),"
                  " render submission %.2f ms\n",
                  full.meanMs, full.p95Ms, normal.meanMs, normal.p95Ms, full.p95Ms / normal.p95Ms, full.fixedStepMs,
                  full.updateMs, full.fixedStepMs > 0 ? full.updateMs / full.fixedStepMs : 0.0, full.submitMs);
  }
} g_frames;

// Takes its samples by value because nth_element reorders them. An empty list gives all zeros,
// which the closing line reads as "did not run".
FrameTimes Summarise(std::vector<double> ms) {
  FrameTimes t;
  if (ms.empty()) return t;
  for (double v : ms) t.meanMs += v;
  t.meanMs /= static_cast<double>(ms.size());
  // The rank is a zero-based index: 100 samples give 95, the 96th smallest, and a single sample
  // gives 0. Only that element has to be in its sorted place, so a full sort is not needed.
  const size_t rank = std::min(ms.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(ms.size())));
  std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(rank), ms.end());
  t.p95Ms = ms[rank];
  return t;
}

void RunFrames(benchmark::State& state, bool fullFleets, FrameTimes& out) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  // Declared ahead of the engine, so the tables are destroyed after it and outlive the match built
  // on them.
  GameTables tables;
  std::string error;
  if (!LoadAllTables(DataDir(), tables, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::EngineOptions options;
  options.seed = 3;
  options.dataDir = DataDir();
  options.screenWidth = 540;  // the window's size
  options.screenHeight = 960;
  engine::Engine engine(options);
  GameMain* main = bench::StartMatch(engine, tables);
  FactoryMgr& factory = *main->GameLogic()->FactoryMgr;
  // Asks for just the shortfall of each living host: one that is 52 planes below the formation
  // count gets 52. The player's camera is tweened after its fleet has changed.
  auto topUp = [&] {
    for (const auto& host : factory.skyhullPoolList)
      if (SkyhullBase* ship = host.Get()) {
        ship->SpwnAirChilds(SkyhullBase::kFormationPointCount - ship->childAirPlaneCount());
        if (auto* player = dynamic_cast<SkyhullPlayer*>(ship)) player->TweenCamera();
      }
  };
  if (fullFleets) topUp();

  engine::WorldBatcher batcher;
  engine::TrailRibbons trails;
  engine::ParticleField particles;
  engine::LabelBuilder labels(engine::Font::Default());
  std::vector<engine::ColoredVertex> stream, streamed;
  using Clock = std::chrono::steady_clock;
  double submitMs = 0;
  // The engine steps first, so the camera pose, view axes and frustum read below belong to the
  // frame being submitted. The submission clock starts after that step and leaves the simulation
  // out.
  auto frame = [&] {
    engine.Step(1.0 / 60.0);
    const auto submitStarted = Clock::now();
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    const engine::Transform& eye = camera->transform();
    engine::ViewAxes view{eye.position(), eye.right(), eye.up()};
    view.pixelsPerUnit = engine::PixelsPerUnitAtUnitDistance(*camera);
    const engine::Frustum frustum =
        engine::Frustum::FromViewProjection(camera->projectionMatrix() * camera->worldToCameraMatrix());
    engine::SubmitWorld(batcher, camera);
    // The batches of stand-ins go to the GL as lit triangles, as the world renderer does.
    streamed.clear();
    for (const engine::DrawBatch& b : batcher.batches())
      if (engine::DrawnAsStream(b)) engine::StreamBatch(b, batcher.instances(), view.eye, engine::DirectionalLight{}, streamed);
    trails.Update(engine.clock().time(), view, &frustum);
    // The swap hands the trail vertices to the stream without a copy. It has to come before the
    // particles, which are built into the same stream.
    trails.SwapVertices(stream);
    particles.Update(1.0f / 60.0f, view, stream);
    labels.Update(view);
    benchmark::DoNotOptimize(batcher.instances().data());
    benchmark::DoNotOptimize(stream.data());
    benchmark::DoNotOptimize(streamed.data());
    submitMs = std::chrono::duration<double, std::milli>(Clock::now() - submitStarted).count();
  };
  for (int i = 0; i < 90; ++i) frame();  // the camera pulls back, trails reach their length

  std::vector<double> ms;
  int64_t frames = 0, fixedSteps = 0;
  double fixedMs = 0, updateMs = 0, submitSum = 0;
  for (auto _ : state) {
    // Counts timed frames only, so 300 iterations refill the fleets at frames 0, 50, 100, 150, 200
    // and 250. The refill also falls outside the clock readings that feed the samples.
    if (fullFleets && frames % 50 == 0) {
      state.PauseTiming();
      topUp();
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    const engine::FrameTimings& t = engine.lastFrameTimings();
    fixedSteps += t.fixedSteps;
    fixedMs += t.fixedMs;
    updateMs += t.updateMs;
    submitSum += submitMs;
    ++frames;
  }
  out = Summarise(ms);
  if (frames > 0) {
    // Divided by steps, not frames, since the two rates differ: 300 frames of 1/60 s cover 5 s,
    // about 250 fixed steps of 0.02 s.
    out.fixedStepMs = fixedSteps > 0 ? fixedMs / static_cast<double>(fixedSteps) : 0;
    out.updateMs = updateMs / static_cast<double>(frames);
    out.submitMs = submitSum / static_cast<double>(frames);
  }
  state.counters["fixed_step_ms"] = out.fixedStepMs;
  state.counters["update_ms"] = out.updateMs;
  state.counters["submit_ms"] = out.submitMs;
  state.counters["p95_ms"] = out.p95Ms;
  // The three size counters describe the last frame alone, while the times above cover the whole
  // run.
  state.counters["instances"] = static_cast<double>(batcher.instances().size());
  state.counters["effect_vertices"] = static_cast<double>(stream.size());
  state.counters["streamed_vertices"] = static_cast<double>(streamed.size());
}

void BM_FrameFullFleets(benchmark::State& state) { RunFrames(state, true, g_frames.full); }
void BM_FrameNormalMatch(benchmark::State& state) { RunFrames(state, false, g_frames.normal); }

}  // namespace

// The fixed count gives both benchmarks the same 5 s of game time and the same number of samples
// behind their p95.
BENCHMARK(BM_FrameNormalMatch)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFullFleets)->Iterations(300)->Unit(benchmark::kMillisecond);

// The world submission at full fleets: ten hosts with 1,252 child planes each, their shadows
// and the floor food, read, culled, batched and written to one instance buffer (the GL-free
// half of a frame), against submitting one draw per object with its own uniforms. Prints the
// ratio and the draw calls of each once both have run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_field.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/trail_ribbons.h"
#include "engine/render/world_batch.h"

namespace {

using namespace engine;

// With these sizes BuildWorld makes 10 hosts, 12,520 planes, 12,520 shadows and 400 coins: 25,450
// mesh renderers.
constexpr int kFleets = 10;
constexpr int kPlanesPerFleet = 1252;
constexpr int kFood = 400;
constexpr float kArenaRadius = 40;

// Fills the scene both benchmarks measure. `keep` has its contents replaced by one reference to
// each material made here, 12 in the end: shadow, coin and a paint per fleet.
void BuildWorld(Scene& scene, std::vector<MaterialPtr>& keep) {
  // A fixed seed, so both benchmarks build the same world and their times can be compared.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  auto shadow = std::make_shared<Material>("Unlit");
  shadow->color(Color(0, 0, 0, 0.3f));
  auto coin = std::make_shared<Material>("Standard");
  coin->color(Color(1, 0.8f, 0.2f));
  keep = {shadow, coin};
  for (int f = 0; f < kFleets; ++f) {
    // One paint shared by the host and all its planes: colour changes between fleets, not within
    // one.
    auto paint = std::make_shared<Material>("Standard");
    paint->color(Color(unit(rng), unit(rng), unit(rng)));
    keep.push_back(paint);
    // Hosts stand evenly on a ring of radius 25: fleet 0 at (25, 1, 0), fleet 5 opposite it. With
    // planes up to 12 from their host, a fleet reaches 37 at most, inside the arena radius of 40.
    const float angle = 2 * Mathf::PI * static_cast<float>(f) / kFleets;
    SceneObject* host = scene.CreateObject("host");
    host->transform().position({std::cos(angle) * 25, 1, std::sin(angle) * 25});
    host->AddComponent<MeshRenderer>(MeshLibrary::HostPlaneName(f % MeshLibrary::kSkinRows), paint);
    for (int p = 0; p < kPlanesPerFleet; ++p) {
      // The square root spreads planes evenly over the disc's area: a draw of 0.25 gives r = 6,
      // half the radius, which encloses a quarter of the area. Without it they would crowd around
      // the host.
      const float r = 12 * std::sqrt(unit(rng)), a = 2 * Mathf::PI * unit(rng);
      SceneObject* plane = scene.CreateObject("child", &host->transform());
      plane->transform().localPosition({std::cos(a) * r, 0, std::sin(a) * r});
      plane->transform().localEulerAngles({0, unit(rng) * 360, 0});
      plane->AddComponent<MeshRenderer>(MeshLibrary::ChildPlaneName(f % MeshLibrary::kSkinRows), paint);
      SceneObject* blob = scene.CreateObject("shadow");
      // The shadow has no parent, so it needs the plane's world position, read after the local one
      // is set. Planes sit at the host's height of 1, which puts the shadow at 0.02, just above y
      // = 0.
      blob->transform().position(plane->transform().position() * 1.0f + Vector3(0, -0.98f, 0));
      blob->AddComponent<MeshRenderer>("shadow", shadow);
    }
  }
  for (int i = 0; i < kFood; ++i) {
    const float r = kArenaRadius * std::sqrt(unit(rng)), a = 2 * Mathf::PI * unit(rng);
    SceneObject* food = scene.CreateObject("food");
    food->transform().position({std::cos(a) * r, 0.3f, std::sin(a) * r});
    food->transform().localScale({0.1f, 0.18f, 0.18f});
    food->AddComponent<MeshRenderer>("coin", coin);
  }
}

Camera* BuildCamera(Scene& scene) {
  // The match view: high above the arena looking down at it, seeing most of the fleets.
  SceneObject* cam = scene.CreateObject("MCam");
  cam->tag(Camera::kMainCameraTag);
  cam->transform().position({0, 60, -30});
  // Aim only after the position is set, since the direction is taken from where the camera stands.
  cam->transform().LookAt(Vector3::zero());
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView(50);
  camera->farClipPlane(500);
  return camera;
}

// What a draw call per object hands the GL: its own uniforms, read from its material.
struct ObjectDraw {
  int32_t mesh;
  float model[16];
  Color color;
  BatchLook look;
};

struct Summary {
  double batchedMs = 0, perObjectMs = 0;
  size_t batchedDraws = 0, perObjectDraws = 0;
  // Runs when the program's statics are destroyed, after both benchmarks. If a filter left one
  // out, its time is still 0 and no line is printed, which also keeps the division safe from zero.
  ~Summary() {
    if (batchedMs > 0 && perObjectMs > 0)
      std::printf("world submission: batched %.3f ms (%zu draw calls), one draw per object %.3f ms (%zu draw calls), ratio %.1f\n",
                  batchedMs, batchedDraws, perObjectMs, perObjectDraws, perObjectMs / batchedMs);
  }
} g_summary;

void BM_WorldSubmitBatched(benchmark::State& state) {
  Log::SetMinLevel(LogLevel::Warning);
  Engine engine;
  std::vector<MaterialPtr> keep;
  BuildWorld(engine.scene(), keep);
  Camera* camera = BuildCamera(engine.scene());
  engine.Step();
  WorldBatcher batcher;
  SubmitWorld(batcher, camera);  // warm: the buckets and buffers reach their size
  auto start = std::chrono::steady_clock::now();
  // The engine is not stepped in here, so each pass submits the same unchanged world and the
  // counts read after the loop hold for every pass.
  for (auto _ : state) {
    SubmitWorld(batcher, camera);
    benchmark::DoNotOptimize(batcher.instances().data());
  }
  std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  g_summary.batchedMs = elapsed.count() / static_cast<double>(state.iterations());
  g_summary.batchedDraws = batcher.batches().size();
  state.counters["instances"] = static_cast<double>(batcher.instances().size());
  state.counters["draws"] = static_cast<double>(batcher.batches().size());
}

// The baseline: walks the enrolled mesh renderers directly and fills one ObjectDraw for each. The
// camera is built only to keep the scene the same; nothing is culled here.
void BM_WorldSubmitPerObject(benchmark::State& state) {
  Log::SetMinLevel(LogLevel::Warning);
  Engine engine;
  std::vector<MaterialPtr> keep;
  BuildWorld(engine.scene(), keep);
  BuildCamera(engine.scene());
  engine.Step();
  std::vector<ObjectDraw> draws;
  const MeshLibrary& library = MeshLibrary::Get();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Clearing keeps the capacity, so only the first pass pays for growing the vector.
    draws.clear();
    for (Renderer* r : Renderer::Enrolled(RendererKind::Mesh)) {
      // The cast relies on the list holding only renderers of the Mesh kind.
      auto* mr = static_cast<MeshRenderer*>(r);
      // Looked up by name per draw, as a renderer without a batch keeps no cache.
      const int32_t mesh = library.Find(mr->mesh());
      // An unknown mesh name gives a negative index; skipping before the entry is added leaves no
      // half-filled draw behind.
      if (mesh < 0) continue;
      ObjectDraw& d = draws.emplace_back();
      d.mesh = mesh;
      const Matrix4x4 m = mr->transform().localToWorldMatrix();
      for (int i = 0; i < 16; ++i) d.model[i] = m.data()[i];
      d.color = mr->material() ? mr->material()->color() : Color::white();
      d.look = WorldBatcher::LookOf(mr->material().get(), false);
    }
    benchmark::DoNotOptimize(draws.data());
  }
  std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  g_summary.perObjectMs = elapsed.count() / static_cast<double>(state.iterations());
  g_summary.perObjectDraws = draws.size();
  state.counters["draws"] = static_cast<double>(draws.size());
}

// The effects of a fight at full fleets: a searchlight beam over every host, bullets in flight
// with their tracer trails (thirty a fleet), and the burst slots (a flash and sparks each)
// firing in turn, as the game's effects draw them.
struct EffectsScene {
  std::vector<Transform*> bullets;
  std::vector<ParticleSystem*> bursts;
};

EffectsScene BuildEffects(Scene& scene, const std::vector<MaterialPtr>& keep) {
  EffectsScene fx;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 1);
  int f = 0;
  for (size_t i = 0; i < scene.rootCount(); ++i) {
    SceneObject* root = scene.root(i);
    if (root->name() != "host") continue;
    SceneObject* zone = scene.CreateObject("zone", &root->transform());
    zone->transform().localScale({6, 2, 14});
    SceneObject* beam = scene.CreateObject("beam", &zone->transform());
    auto* sprite = beam->AddComponent<SpriteRenderer>();
    sprite->sprite("searchlight");
    sprite->color(Color(1, 1, 1, 0.2f));
    for (int b = 0; b < 30; ++b) {
      SceneObject* bullet = scene.CreateObject("bullet");
      bullet->transform().position(root->transform().position() + Vector3(unit(rng) * 10 - 5, 0, unit(rng) * 10 - 5));
      bullet->transform().localScale({0.2f, 0.2f, 0.8f});
      bullet->AddComponent<MeshRenderer>("bullet", keep[2 + static_cast<size_t>(f % kFleets)]);
      auto* trail = bullet->AddComponent<TrailRenderer>();
      trail->time(0.3f);
      trail->width(0.22f);
      fx.bullets.push_back(&bullet->transform());
    }
    ++f;
  }
  for (int i = 0; i < 24; ++i) {
    SceneObject* slot = scene.CreateObject("burst");
    slot->transform().position({unit(rng) * 40 - 20, 1, unit(rng) * 40 - 20});
    for (int k = 0; k < 2; ++k) {
      auto* ps = slot->AddComponent<ParticleSystem>();
      ps->playOnEnable = false;
      ps->emitting = false;
      ps->burstCount = k == 0 ? 1 : 14;
      ps->lifetime = k == 0 ? 0.14f : 0.4f;
      ps->speed = k == 0 ? 0.0f : 4.5f;
      ps->size = k == 0 ? 2.2f : 0.38f;
      fx.bursts.push_back(ps);
    }
  }
  return fx;
}

struct EffectsSummary {
  double plainMs = 0, effectsMs = 0;
  ~EffectsSummary() {
    if (plainMs > 0 && effectsMs > 0)
      std::printf("render submission at ten full fleets: without effects %.3f ms, with effects %.3f ms, ratio %.2f\n",
                  plainMs, effectsMs, effectsMs / plainMs);
  }
} g_effects;

// One frame's GL-free render submission as the world renderer makes it: meshes and sprites
// batched, trails and particles built into the one stream of effect vertices.
void SubmitFrame(benchmark::State& state, bool effects, double& msOut) {
  Log::SetMinLevel(LogLevel::Warning);
  Engine engine;
  std::vector<MaterialPtr> keep;
  BuildWorld(engine.scene(), keep);
  Camera* camera = BuildCamera(engine.scene());
  EffectsScene fx;
  if (effects) fx = BuildEffects(engine.scene(), keep);
  engine.Step();
  WorldBatcher batcher;
  TrailRibbons trails;
  ParticleField particles;
  std::vector<ColoredVertex> stream;
  const Transform& eye = camera->transform();
  const ViewAxes view{eye.position(), eye.right(), eye.up()};
  const Frustum frustum = Frustum::FromViewProjection(camera->projectionMatrix() * camera->worldToCameraMatrix());
  double now = 0;
  int frame = 0;
  auto step = [&] {
    now += 1.0 / 60.0;
    // Bullets fly on and a burst fires every other frame, so trails and particles keep their
    // steady size.
    for (size_t i = 0; i < fx.bullets.size(); ++i) {
      Transform* b = fx.bullets[i];
      b->position(b->position() + Vector3(std::sin(static_cast<float>(i)), 0, std::cos(static_cast<float>(i))) * 0.6f);
    }
    if (!fx.bursts.empty() && frame % 2 == 0) {
      fx.bursts[static_cast<size_t>(frame / 2) % fx.bursts.size()]->Play();
    }
    ++frame;
    SubmitWorld(batcher, camera);
    trails.Update(now, view, &frustum);
    stream = trails.vertices();
    particles.Update(1.0f / 60.0f, view, stream);
    benchmark::DoNotOptimize(batcher.instances().data());
    benchmark::DoNotOptimize(stream.data());
  };
  for (int i = 0; i < 30; ++i) step();  // warm: trails and particles reach their steady size
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) step();
  std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  msOut = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["draws"] = static_cast<double>(batcher.batches().size() + (stream.empty() ? 0 : 1));
  state.counters["effect_vertices"] = static_cast<double>(stream.size());
}

void BM_RenderSubmitWithoutEffects(benchmark::State& state) { SubmitFrame(state, false, g_effects.plainMs); }
void BM_RenderSubmitWithEffects(benchmark::State& state) { SubmitFrame(state, true, g_effects.effectsMs); }

BENCHMARK(BM_WorldSubmitBatched)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldSubmitPerObject)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSubmitWithoutEffects)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSubmitWithEffects)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

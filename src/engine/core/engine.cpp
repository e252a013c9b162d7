// The engine's services and its one frame order.
#include "engine/core/engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/assets.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/debuggui/debug_overlay.h"
#include "engine/net/web_requests.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app_events.h"
#include "engine/platform/haptics.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/tween/tweens.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

std::string ResourcesDir(const EngineOptions& options) {
  return (options.dataDir.empty() ? std::string("data") : options.dataDir) + "/resources";
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), screenWidth_(options_.screenWidth), screenHeight_(options_.screenHeight) {
  if (g_current) {
    std::fprintf(stderr, "skyhull: a second engine was created while one is running\n");
    std::abort();
  }
  g_current = this;
  Log::BindMainThread();
  random_ = std::make_unique<Random>(options_.seed);
  prefs_ = PrefsStore::OpenOrFallback(options_.prefsPath);
  web_ = std::make_unique<WebRequests>();
  input_ = std::make_unique<Input>();
  appEvents_ = std::make_unique<AppEvents>();
  haptics_ = std::make_unique<Haptics>();
  overlay_ = std::make_unique<DebugOverlay>();
  physics_ = std::make_unique<PhysicsWorld>();
  assets_ = std::make_unique<Assets>(ResourcesDir(options_));
  routines_ = std::make_unique<RoutineScheduler>();
  tweens_ = std::make_unique<Tweens>();
  scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
  // The scene goes first, emptied while it is still reachable: its objects' OnDisable and
  // OnDestroy may still use every service, the scene included.
  scene_->Teardown();
  scene_.reset();
  routines_.reset();
  assets_.reset();
  physics_.reset();
  web_.reset();
  g_current = nullptr;
}

Engine& Engine::Get() {
  if (!g_current) {
    std::fprintf(stderr, "skyhull: engine used while none is running\n");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::TryGet() { return g_current; }

void Engine::SetScreenSize(int32_t width, int32_t height) {
  screenWidth_ = width > 0 ? width : 1;
  screenHeight_ = height > 0 ? height : 1;
}

void Engine::QueueInput(std::function<void(Input&)> change) { queuedInput_.push_back(std::move(change)); }

void Engine::Step(double unscaledDelta) {
  using StatsClock = std::chrono::steady_clock;
  const auto began = StatsClock::now();
  int32_t steps = 0;
  // 1. Platform events and input; requests and loads that finished are looked at once.
  Log::DispatchPending();
  input_->BeginFrame();
  auto queued = std::move(queuedInput_);
  queuedInput_.clear();
  for (auto& change : queued) change(*input_);
  web_->Poll();
  assets_->Poll();
  clock_.BeginFrame(unscaledDelta);
  const auto inputDone = StatsClock::now();

  // 2. Fixed steps, each followed by the contact pass. Starts due run first, so nothing
  //    gets a FixedUpdate before its Start.
  while (clock_.NextFixedStep()) {
    ++steps;
    scene_->RunStarts();
    scene_->RunFixedUpdate();
    physics_->Step();
  }
  clock_.EndFixedSteps();
  const auto fixedDone = StatsClock::now();

  // 3. Starts, frame updates, routines.
  scene_->RunStarts();
  scene_->RunUpdate();
  routines_->ResumeFrame();
  tweens_->Step(clock_.deltaTime(), clock_.unscaledDeltaTime());

  // 4. Late updates, then routines waiting for the end of the frame.
  scene_->RunLateUpdate();
  routines_->ResumeEndOfFrame();

  // 5. The debug overlay.
  overlay_->Draw();

  // 6. Deferred destruction; the frame would be rendered after it.
  scene_->FlushDestroys();
  const auto done = StatsClock::now();
  timings_.fixedSteps = steps;
  timings_.inputMs = std::chrono::duration<double, std::milli>(inputDone - began).count();
  timings_.fixedMs = std::chrono::duration<double, std::milli>(fixedDone - inputDone).count();
  timings_.updateMs = std::chrono::duration<double, std::milli>(done - fixedDone).count();

  if (afterFrame_) afterFrame_();
}

void Engine::RunFrames(int64_t frames) {
  for (int64_t i = 0; i < frames && !appEvents_->quitRequested(); ++i) Step();
}

}  // namespace engine

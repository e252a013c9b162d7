// Engine: one run of the platform. It owns the object registry, the clock, the random
// generator, the scene and every service, and steps one frame in the fixed order below.
// Exactly one engine is current at a time; tests make one per test.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class RoutineScheduler;
class Tweens;
class Random;
class PhysicsWorld;
class PrefsStore;
class Assets;
class WebRequests;
class Input;
class AppEvents;
class Haptics;
class SdlPlatform;
class DebugOverlay;

struct EngineOptions {
  bool headless = true;
  uint64_t seed = 0;
  std::string prefsPath = ":memory:";
  std::string dataDir;       // the data folder (tables/, resources/); empty: "data" in the working folder
  double frameDelta = 1.0 / 60.0;  // the virtual clock's frame time in headless runs
  int32_t screenWidth = 1080;      // headless screen size in pixels (a portrait phone)
  int32_t screenHeight = 1920;
  // Selectables look again every late update for what changes without telling them (a canvas
  // group above turning interactable off) and show it; a run nobody sees turns the look off.
  bool controlStatesShown = true;
};

// Where the last frame's CPU time went (wall clock, milliseconds), for --stats and benches.
struct FrameTimings {
  int32_t fixedSteps = 0;   // fixed steps the frame ran
  double inputMs = 0;       // platform events, input, log lines from other threads, web and asset polls
  double fixedMs = 0;       // the fixed steps with their contact passes
  double updateMs = 0;      // starts, updates, routines, tweens, late updates, overlay, destroys
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;

  // The current engine; Get() aborts with a message when there is none (a programming error).
  static Engine& Get();
  static Engine* TryGet();

  const EngineOptions& options() const { return options_; }
  ObjectRegistry& objects() { return objects_; }
  Clock& clock() { return clock_; }
  Random& random() { return *random_; }
  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return *routines_; }
  Tweens& tweens() { return *tweens_; }
  PhysicsWorld& physics() { return *physics_; }
  PrefsStore& prefs() { return *prefs_; }
  Assets& assets() { return *assets_; }
  WebRequests& web() { return *web_; }
  Input& input() { return *input_; }
  AppEvents& appEvents() { return *appEvents_; }
  Haptics& haptics() { return *haptics_; }
  DebugOverlay& overlay() { return *overlay_; }

  int32_t screenWidth() const { return screenWidth_; }
  int32_t screenHeight() const { return screenHeight_; }
  void SetScreenSize(int32_t width, int32_t height);

  // One frame of `unscaledDelta` seconds; Step() uses the virtual clock's frame time.
  void Step(double unscaledDelta);
  void Step() { Step(options_.frameDelta); }
  void RunFrames(int64_t frames);
  const FrameTimings& lastFrameTimings() const { return timings_; }
  // Headless and scripted input: applied at the start of the next frame, after the input
  // state has dropped the last frame's presses.
  void QueueInput(std::function<void(Input&)> change);

  // Runs once after every frame (outside the frame's phases): a place for the app's own
  // bookkeeping such as screenshots, never for game logic.
  void SetAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }

 private:
  EngineOptions options_;
  // Declared first so it is torn down last: every object unregisters on its way out.
  ObjectRegistry objects_;
  Clock clock_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<WebRequests> web_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<AppEvents> appEvents_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<DebugOverlay> overlay_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::function<void(Input&)>> queuedInput_;
  std::function<void()> afterFrame_;
  FrameTimings timings_;
  int32_t screenWidth_;
  int32_t screenHeight_;
};

}  // namespace engine

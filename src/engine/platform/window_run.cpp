// WindowRun: the windowed frame loop, its pacing and its automation.
#include "engine/platform/window_run.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/debuggui/imgui_overlay.h"
#include "engine/debuggui/imgui_window.h"
#include "engine/platform/app_events.h"
#include "engine/platform/log.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/window_input_script.h"
#include "engine/render/screenshot.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/world_renderer.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kTargetFrameSeconds = 1.0 / 60.0;
// A frame longer than this (a stall, a debugger stop) counts as this much game time, so the
// fixed-step catch-up never floods.
constexpr double kMaxFrameSeconds = 0.25;

}  // namespace

// Members are destroyed in reverse order, so the declaration order matters: `imgui` goes before
// the overlay it may draw, the renderers before the window, and the window before the SDL
// platform.
struct WindowRun::State {
  Engine* engine = nullptr;
  WindowRunOptions options;
  SdlPlatform platform;
  Window window;
  WorldRenderer world;
  UIRenderer ui;
  // Filled only when no overlay is current at Open; otherwise the existing one is used and this
  // stays empty.
  std::unique_ptr<ImGuiOverlay> ownOverlay;
  ImGuiWindow imgui;
  InputScript script;
  bool hasScript = false;
  StickSteering steering;
  std::vector<ScreenshotRequest> screenshots;  // sorted by time
  // Index of the first screenshot not yet taken. Whatever lies from here on when the run ends was
  // missed.
  size_t nextShot = 0;
  bool shotFailed = false;
  double runTime = 0;
  // Meaningful only once `first` is false.
  SteadyClock::time_point lastFrame;
  bool first = true;
  RenderStats last;
  // Gets one entry per frame whether or not statistics are on, so its size is the run's frame
  // count.
  std::vector<double> cpuMs;
  // Filled only with the `stats` option; otherwise these stay empty and their summaries are zero.
  std::vector<double> inputMs, fixedMs, updateMs, submitMs, driverMs;
  int64_t fixedStepSum = 0;
  int32_t maxFixedSteps = 0;
  int64_t sceneWalks = 0;
  int64_t framesWithWalks = 0;
  double lastWalkAt = 0;
  int64_t drawCallSum = 0;
  int64_t triangleSum = 0;
  int32_t maxTriangles = 0;
  int32_t maxDrawCalls = 0;
  int64_t worldDrawCallSum = 0;
  int32_t maxWorldDrawCalls = 0;
  bool open = false;
};

WindowRun::WindowRun() : state_(std::make_unique<State>()) {}

// Close does nothing when the run is not open, so an explicit Close beforehand does no harm.
WindowRun::~WindowRun() { Close(); }

StickSteering& WindowRun::steering() { return state_->steering; }
Window& WindowRun::window() { return state_->window; }
double WindowRun::runTime() const { return state_->runTime; }
const RenderStats& WindowRun::lastFrameStats() const { return state_->last; }

// `open` is set only at the very end, so Close would skip a half-opened run; each failure after
// the platform's start therefore shuts the platform down itself.
bool WindowRun::Open(Engine& engine, const WindowRunOptions& options) {
  Close();
  State& s = *state_;
  s.engine = &engine;
  s.options = options;
  // Read before SDL starts, so a faulty script ends the attempt without a window appearing.
  if (!options.inputScript.empty()) {
    std::string error;
    if (!s.script.Load(options.inputScript, &error)) {
      Log::Error(error);
      return false;
    }
    s.hasScript = true;
  }
  if (!s.platform.Init(true) || !s.platform.videoInitialised()) {
    Log::Error("window: SDL video is unavailable (try SDL_VIDEODRIVER=offscreen, or run with --headless)");
    s.platform.Shutdown();
    return false;
  }
  if (!s.window.Open(options.window)) {
    s.platform.Shutdown();
    return false;
  }
  // A renderer or debug overlay that fails to start is logged but does not fail Open: the loop,
  // input and script still run.
  if (!s.world.Init()) Log::Error("window: the world renderer could not start; the world stays blank");
  if (!s.ui.Init()) Log::Error("window: the UI renderer could not start; the UI stays blank");
  ImGuiOverlay* overlay = ImGuiOverlay::Current();
  if (!overlay) {
    s.ownOverlay = std::make_unique<ImGuiOverlay>(engine.overlay(), static_cast<float>(options.window.width),
                                                  static_cast<float>(options.window.height));
    overlay = s.ownOverlay.get();
  }
  if (!s.imgui.Init(*overlay, s.window.sdlWindow(), s.window.glContext())) {
    Log::Warning("window: the debug overlay is not drawn");
  }
  // The filter refers to this State and its `imgui`, so Close must remove it before `imgui` is
  // shut down.
  s.platform.SetEventFilter([&s](const SDL_Event& event) { return s.imgui.ProcessEvent(event); });
  // Set before the first Step, so the first frame already sees the real drawable size.
  engine.SetScreenSize(s.window.pixelWidth(), s.window.pixelHeight());

  s.screenshots = options.screenshots;
  // Frame takes screenshots with a single forward index, which needs them in time order; requests
  // for the same time keep their given order.
  std::stable_sort(s.screenshots.begin(), s.screenshots.end(),
                   [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.at < b.at; });
  s.nextShot = 0;
  s.shotFailed = false;
  // A frame that falls behind runs at most a few catch-up steps, so it cannot snowball.
  engine.clock().maximumFixedStepsPerFrame(Clock::kWindowedFixedSteps);
  s.runTime = 0;
  s.first = true;
  // The statistics restart here rather than in Close, so Summary can still be read after closing.
  s.cpuMs.clear();
  s.drawCallSum = s.triangleSum = 0;
  s.maxTriangles = 0;
  s.maxDrawCalls = 0;
  s.worldDrawCallSum = 0;
  s.maxWorldDrawCalls = 0;
  s.inputMs.clear();
  s.fixedMs.clear();
  s.updateMs.clear();
  s.submitMs.clear();
  s.driverMs.clear();
  s.fixedStepSum = 0;
  s.maxFixedSteps = 0;
  s.sceneWalks = s.framesWithWalks = 0;
  s.lastWalkAt = 0;
  s.open = true;
  return true;
}

// Takes things down in reverse of Open. The renderers and `imgui` go while the GL context still
// exists, the overlay only after `imgui` has let go of it, and SDL last.
void WindowRun::Close() {
  State& s = *state_;
  if (!s.open) return;
  s.open = false;
  s.platform.SetEventFilter({});
  s.imgui.Shutdown();
  s.ownOverlay.reset();
  s.ui.Shutdown();
  s.world.Shutdown();
  s.window.Close();
  s.platform.Shutdown();
}

// One pass: time, input, Step, drawing, screenshots, swap, bookkeeping, pacing. The result is
// false when the run is not open or a quit has been requested, including one made during this
// frame.
bool WindowRun::Frame() {
  State& s = *state_;
  if (!s.open) return false;
  Engine& engine = *s.engine;
  const auto started = SteadyClock::now();
  double dt = s.options.frameTime > 0 ? s.options.frameTime
                                      : std::chrono::duration<double>(started - s.lastFrame).count();
  // The first frame has no earlier time stamp to measure from, so it counts as 1/60 s unless a
  // fixed frame time is set.
  if (s.first) dt = s.options.frameTime > 0 ? s.options.frameTime : kTargetFrameSeconds;
  // After a 2 s stall the frame still counts as 0.25 s.
  dt = std::clamp(dt, 0.0, kMaxFrameSeconds);
  s.first = false;
  s.lastFrame = started;
  // Run time adds up the clamped steps, so it falls behind the wall clock after a stall. The
  // script, the screenshots and `exitAt` all follow this clock and stay in step with the game.
  s.runTime += dt;

  // 1. Scripted input goes into SDL's queue, and the queue into the input state, inside the
  //    engine's own input phase (Step starts a fresh input frame, then applies queued input).
  if (s.hasScript) s.script.Play(s.runTime, s.window.sdlWindow());
  // Read once and used for the whole frame: event coordinates, viewport, renderers and screenshots
  // agree on it. A resize that arrives with this frame's events takes effect in the next one.
  const int widthPx = s.window.pixelWidth();
  const int heightPx = s.window.pixelHeight();
  // A drawable reported as 0 in either direction keeps the engine's last screen size, and an
  // unchanged size is not set again.
  if (widthPx > 0 && heightPx > 0 && (widthPx != engine.screenWidth() || heightPx != engine.screenHeight())) {
    engine.SetScreenSize(widthPx, heightPx);
  }
  // Runs inside Step below, not here. The steering comes after the pump so that it sees this
  // frame's input.
  engine.QueueInput([&s, widthPx, heightPx](Input& input) {
    s.platform.PumpEvents(input, s.engine->appEvents(), heightPx, widthPx);
    if (input.GetKeyDown(Key::F11)) s.window.ToggleFullscreen();
    s.steering.Update(input);
  });
  // Taken after the script has played, so its object lookups are left out of the count; the
  // difference below covers Step and the drawing.
  const uint64_t walksBefore = engine.scene().walkCount();
  engine.Step(dt);

  // The frame is rendered: world, UI, overlay.
  const auto submitStarted = SteadyClock::now();
  RenderStats world;
  glViewport(0, 0, widthPx, heightPx);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  s.world.Render(widthPx, heightPx, world);
  // The copy parts the two counts: `world` keeps the figures of the world pass alone, while the UI
  // and overlay passes go on with `stats`.
  RenderStats stats = world;
  s.ui.Render(widthPx, heightPx, stats);
  s.world.RenderOverlay(widthPx, heightPx, stats);
  s.imgui.RenderPending();
  s.last = stats;
  double submitMs = 0, driverMs = 0;
  if (s.options.stats) {
    // Statistics only: wait for the driver here, so its share of the frame can be told apart.
    const auto submitted = SteadyClock::now();
    glFinish();
    submitMs = std::chrono::duration<double, std::milli>(submitted - submitStarted).count();
    driverMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - submitted).count();
  }
  const uint64_t walks = engine.scene().walkCount() - walksBefore;

  // Done before the swap, because the back buffer's contents are undefined afterwards. Several
  // requests may fall due in one frame and then show the same picture.
  while (s.nextShot < s.screenshots.size() && s.screenshots[s.nextShot].at <= s.runTime) {
    // A failed save does not stop the run; it is remembered and turns Run's result into 1.
    if (!SaveScreenshot(s.screenshots[s.nextShot].path, widthPx, heightPx)) s.shotFailed = true;
    ++s.nextShot;
  }
  // Stops before the swap, so waiting for vsync does not count. With statistics on it includes the
  // glFinish wait, and it includes saving any screenshots.
  const double cpu = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
  s.window.Swap();

  s.cpuMs.push_back(cpu);
  if (s.options.stats) {
    const FrameTimings& t = engine.lastFrameTimings();
    s.inputMs.push_back(t.inputMs);
    s.fixedMs.push_back(t.fixedMs);
    s.updateMs.push_back(t.updateMs);
    s.submitMs.push_back(submitMs);
    s.driverMs.push_back(driverMs);
    s.fixedStepSum += t.fixedSteps;
    s.maxFixedSteps = std::max(s.maxFixedSteps, t.fixedSteps);
  }
  // Only frames that walked the scene are counted, and `lastWalkAt` tells how late in the run that
  // still happened.
  if (walks > 0) {
    s.sceneWalks += static_cast<int64_t>(walks);
    ++s.framesWithWalks;
    s.lastWalkAt = s.runTime;
  }
  s.drawCallSum += stats.drawCalls;
  s.triangleSum += stats.triangles;
  s.maxTriangles = std::max(s.maxTriangles, stats.triangles);
  s.maxDrawCalls = std::max(s.maxDrawCalls, stats.drawCalls);
  s.worldDrawCallSum += world.drawCalls;
  s.maxWorldDrawCalls = std::max(s.maxWorldDrawCalls, world.drawCalls);

  // This only asks for the end; the return below sees the request, so the current frame is the
  // last. Zero or less means no time limit.
  if (s.options.exitAt > 0 && s.runTime >= s.options.exitAt) engine.appEvents().RequestQuit();
  // A fixed frame time means automation, which wants its frames as fast as they come. Else
  // the loop paces itself to 60 a second, with vsync too, since some drivers (offscreen)
  // accept a swap interval and never wait. A swap that really waited has used up the frame,
  // so the sleep is then a no-op; its margin keeps a swap returning early from being pushed
  // past the next refresh.
  if (s.options.frameTime <= 0) {
    // With vsync the wake-up aims at about 15.2 ms instead of 16.7 ms after the frame began.
    const double margin = s.window.vsync() ? 0.0015 : 0.0;
    const auto due = started + std::chrono::duration_cast<SteadyClock::duration>(
                                   std::chrono::duration<double>(kTargetFrameSeconds - margin));
    // The deadline counts from the frame's start, so the work already done is taken off the wait,
    // and a deadline already past returns at once.
    std::this_thread::sleep_until(due);
  }
  return !engine.appEvents().quitRequested();
}

// The result suits a process exit code: 1 when the run was not open or a screenshot failed or was
// missed, else 0.
int WindowRun::Run() {
  State& s = *state_;
  if (!s.open) return 1;
  while (Frame()) {
  }
  // The loop stopped on a request; whoever shuts down raises quit, once, while the scene lives.
  s.engine->appEvents().RaiseQuit();
  // Screenshots timed after the end of the run count as failures, so an automated run cannot pass
  // without its pictures.
  for (size_t i = s.nextShot; i < s.screenshots.size(); ++i) {
    Log::Error("screenshot " + s.screenshots[i].path + " not taken: the run ended at " +
               std::to_string(s.runTime) + " s");
    s.shotFailed = true;
  }
  if (s.options.stats) {
    const FrameSummary sum = Summary();
    std::printf("skyhull: %lld frames, draw calls mean %.1f max %d (world mean %.1f max %d), triangles mean %.0f max %d, "
                "CPU frame mean %.2f ms p95 %.2f ms\n",
                static_cast<long long>(sum.frames), sum.meanDrawCalls, sum.maxDrawCalls, sum.meanWorldDrawCalls,
                sum.maxWorldDrawCalls, sum.meanTriangles, sum.maxTriangles, sum.meanCpuMs, sum.p95CpuMs);
    std::printf("skyhull: frame split mean/p95 ms: input and polls %.2f/%.2f, fixed steps %.2f/%.2f (%.2f steps mean, max %d), "
                "updates %.2f/%.2f, render submission %.2f/%.2f, GL driver %.2f/%.2f\n",
                sum.meanInputMs, sum.p95InputMs, sum.meanFixedMs, sum.p95FixedMs, sum.meanFixedSteps, sum.maxFixedSteps, sum.meanUpdateMs,
                sum.p95UpdateMs, sum.meanSubmitMs, sum.p95SubmitMs, sum.meanDriverMs, sum.p95DriverMs);
    std::printf("skyhull: scene walks %lld in %lld frames, the last at %.2f s\n",
                static_cast<long long>(sum.sceneWalks), static_cast<long long>(sum.framesWithWalks), sum.lastWalkAt);
    std::fflush(stdout);
  }
  return s.shotFailed ? 1 : 0;
}

namespace {
// Takes the value at index 0.95 * n, rounded down and capped at the last: index 95 of 100 values,
// 9 of 10, 0 of 1. An empty list gives 0 for both.
void MeanAndP95(const std::vector<double>& values, double& mean, double& p95) {
  mean = p95 = 0;
  if (values.empty()) return;
  double total = 0;
  for (double v : values) total += v;
  mean = total / static_cast<double>(values.size());
  // nth_element reorders what it is given, so it works on a copy. It puts only the wanted rank in
  // place, which is cheaper than a full sort.
  std::vector<double> sorted = values;
  const size_t rank = std::min(sorted.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(sorted.size())));
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
  p95 = sorted[rank];
}
}  // namespace

FrameSummary WindowRun::Summary() const {
  const State& s = *state_;
  FrameSummary sum;
  sum.frames = static_cast<int64_t>(s.cpuMs.size());
  // Without frames the defaults are returned, which keeps the divisions below away from zero.
  if (sum.frames == 0) return sum;
  const double n = static_cast<double>(sum.frames);
  sum.meanDrawCalls = static_cast<double>(s.drawCallSum) / n;
  sum.maxDrawCalls = s.maxDrawCalls;
  sum.meanWorldDrawCalls = static_cast<double>(s.worldDrawCallSum) / n;
  sum.maxWorldDrawCalls = s.maxWorldDrawCalls;
  sum.meanTriangles = static_cast<double>(s.triangleSum) / n;
  sum.maxTriangles = s.maxTriangles;
  MeanAndP95(s.cpuMs, sum.meanCpuMs, sum.p95CpuMs);
  MeanAndP95(s.inputMs, sum.meanInputMs, sum.p95InputMs);
  MeanAndP95(s.fixedMs, sum.meanFixedMs, sum.p95FixedMs);
  MeanAndP95(s.updateMs, sum.meanUpdateMs, sum.p95UpdateMs);
  MeanAndP95(s.submitMs, sum.meanSubmitMs, sum.p95SubmitMs);
  MeanAndP95(s.driverMs, sum.meanDriverMs, sum.p95DriverMs);
  // Divides by the number of timed frames, since fixed steps are summed only while statistics are
  // on; with none recorded the mean keeps its default.
  if (!s.fixedMs.empty()) sum.meanFixedSteps = static_cast<double>(s.fixedStepSum) / static_cast<double>(s.fixedMs.size());
  sum.maxFixedSteps = s.maxFixedSteps;
  sum.sceneWalks = s.sceneWalks;
  sum.framesWithWalks = s.framesWithWalks;
  sum.lastWalkAt = s.lastWalkAt;
  return sum;
}

}  // namespace engine

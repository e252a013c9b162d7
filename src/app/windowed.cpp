// RunWindowed: the game scene of the headless run, in a window, with the controller stick
// steering through the joystick's events.
#include "app/windowed.h"

#include <cmath>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/platform/window_input_script.h"
#include "engine/platform/window_run.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/flow/fleet_filler.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/flow/headless_screens.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

// Turns the parsed window options into a running game and an exit code. RunWindowed passes them
// through ToWindowRunOptions, loads the tables, builds the engine, checks the templates, opens the
// window, and only then builds the scene and enters the loop. A stage that fails prints its
// message to stderr and returns before the next one starts. The tables, engine and window run are
// locals, so the order they are declared in also sets the order they are torn down.
bool ToWindowRunOptions(const WindowedOptions& options, engine::WindowRunOptions& out, std::string* error) {
  auto fail = [error](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  // The loop below reads both lists with one index, so equal lengths keep it in range.
  if (options.screenshotPaths.size() != options.screenshotTimes.size()) {
    return fail("--screenshot and --at pair up in order: " + std::to_string(options.screenshotPaths.size()) +
                " screenshot(s) but " + std::to_string(options.screenshotTimes.size()) + " time(s)");
  }
  if (options.width < 64 || options.height < 64 || options.width > 16384 || options.height > 16384) {
    return fail("the window size must lie between 64 and 16384 points on each side");
  }
  // NaN fails every ordered comparison, so a plain < 0 test would let it through; isfinite catches
  // it.
  if (!std::isfinite(options.exitAt) || options.exitAt < 0) return fail("--exit-at must be a time in seconds");
  if (!std::isfinite(options.frameTime) || options.frameTime < 0 || options.frameTime > 0.25) {
    return fail("--frame-time must lie between 0 and 0.25 seconds");
  }
  // Reset only after the checks above, so their failures leave the caller's struct untouched; a
  // bad --at time or script returns with it partly filled.
  out = {};
  out.window.width = options.width;
  out.window.height = options.height;
  out.window.fullscreen = options.fullscreen;
  out.window.vsync = !options.noVsync;
  for (size_t i = 0; i < options.screenshotPaths.size(); ++i) {
    const double at = options.screenshotTimes[i];
    if (!std::isfinite(at) || at < 0) return fail("--at must be a time in seconds");
    out.screenshots.push_back({options.screenshotPaths[i], at});
  }
  if (!options.inputScript.empty()) {
    // Read now, so a broken script stops the run with its own line-numbered message before a
    // window is tried.
    engine::InputScript script;
    std::string scriptError;
    if (!script.Load(options.inputScript, &scriptError)) return fail(scriptError);
  }
  // Only the path is handed on; the script parsed above is dropped once it has loaded.
  out.inputScript = options.inputScript;
  out.exitAt = options.exitAt;
  out.stats = options.stats;
  out.frameTime = options.frameTime;
  return true;
}

int RunWindowed(const WindowedOptions& options, const engine::EngineOptions& engineOptions,
                const ScreenSeamsFactory& makeScreens) {
  engine::WindowRunOptions runOptions;
  std::string error;
  if (!ToWindowRunOptions(options, runOptions, &error)) {
    std::fprintf(stderr, "skyhull: %s\n", error.c_str());
    return 2;
  }
  // The tables outlive the engine: its objects point at them until they are freed.
  GameTables tables;
  if (!LoadAllTables(engineOptions.dataDir, tables, &error)) {
    std::fprintf(stderr, "skyhull: %s\n", error.c_str());
    return 2;
  }
  engine::EngineOptions windowed = engineOptions;
  windowed.headless = false;
  engine::Engine engine(windowed);
  RegisterGameTemplates(engine.assets());
  // Needs both the loaded tables and the registered templates, so it cannot move above either
  // step.
  if (!CheckTableTemplates(tables, engine.assets(), &error)) {
    std::fprintf(stderr, "skyhull: %s\n", error.c_str());
    return 2;
  }

  engine::WindowRun run;
  if (!run.Open(engine, runOptions)) {
    std::fprintf(stderr, "skyhull: no window could be opened (see the log above); --headless plays without one\n");
    return kWindowedNoDisplay;
  }
  // The stick raises what the on-screen joystick raises, so the ship cannot tell them apart.
  run.steering().onBegin = [](bool pressed) { EventDispatch::Dispatch<bool>(EventConst::UpdateJoySticksBegin, pressed); };
  run.steering().onAngle = [](float angle) { EventDispatch::Dispatch<float>(EventConst::UpdateJoySticksAngel, angle); };

  // Called only once the engine exists: the factory main() passes reaches the preference store and
  // assets through Engine::Get(), and stores the server setting before the scene is built.
  std::unique_ptr<ScreenSeams> screens = makeScreens ? makeScreens() : nullptr;
  if (!screens) {
    HeadlessScreens::Options timings;
    timings.hallSeconds = 1.0f;
    timings.settleSeconds = 3.0f;
    screens = std::make_unique<HeadlessScreens>(timings);
  }
  GameMain* main = BuildGameScene(engine, tables, std::move(screens));
  if (options.fillFleets && main != nullptr) main->gameObject().AddComponent<FleetFiller>();
  // The code is held so that Close runs while the engine and tables are still alive.
  const int rc = run.Run();
  run.Close();
  return rc;
}

// The windowed run of the skyhull binary: the game in an SDL window with its automation
// (--screenshot/--at pairs, --input script, --exit-at, --stats). main() registers the options
// with AddWindowedOptions (src/app/windowed_cli.h, which only main.cpp includes, since CLI11
// is slow to compile) and calls RunWindowed unless the run is headless.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

class ScreenSeams;
namespace engine {
struct WindowRunOptions;
}

struct WindowedOptions {
  int32_t width = 540;  // window points, portrait
  int32_t height = 960;
  bool fullscreen = false;
  bool noVsync = false;
  // --screenshot PATH --at SECONDS, repeatable: the n-th path is taken at the n-th time.
  std::vector<std::string> screenshotPaths;
  std::vector<double> screenshotTimes;
  std::string inputScript;  // timed input, format in engine/platform/window_input_script.h
  double exitAt = 0;        // seconds of run time; 0: until the window closes
  bool stats = false;       // draw calls and CPU frame time (mean, p95) printed at exit
  double frameTime = 0;     // fixed seconds per frame for automation; 0: real time
  bool fillFleets = false;  // development: every fleet filled to its last formation point in Play
};

// Exit codes: 0 done; 1 a screenshot failed or was never reached; 2 broken tables, templates
// or options (one message names what); 3 no window or OpenGL 3.3 context could be made.
inline constexpr int kWindowedNoDisplay = 3;

// Checks the options and turns them into the engine's. False with `error` set when the
// screenshot paths and times do not pair up, a size or time is out of range, or the input
// script cannot be read (its own message, naming the line).
bool ToWindowRunOptions(const WindowedOptions& options, engine::WindowRunOptions& out, std::string* error);

// The screens seam the flow drives in a window. Null (or a factory that answers null): the
// headless screens' timings stand in, advancing hall -> match -> settle -> hall on their own.
using ScreenSeamsFactory = std::function<std::unique_ptr<ScreenSeams>()>;

// Loads the tables, builds the engine (not headless) and the game scene, opens the window and
// plays until it closes. `engineOptions` carries seed, prefs and data folder as for headless.
int RunWindowed(const WindowedOptions& options, const engine::EngineOptions& engineOptions,
                const ScreenSeamsFactory& makeScreens = {});

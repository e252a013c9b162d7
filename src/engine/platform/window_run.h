// WindowRun: the engine's frame loop in a window. Each frame: SDL events into the engine's
// input (step 1 of the frame, through Engine::QueueInput), Engine::Step with the real frame
// time, then the world, the UI draw list and the ImGui overlay on top, screenshots, swap.
// Automation rides on it: scripted input through SDL's queue, screenshots at set times, an
// exit time and per-frame statistics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/window.h"
#include "engine/render/render_stats.h"

namespace engine {

class Engine;

struct ScreenshotRequest {
  std::string path;
  double at = 0;  // seconds of run time; taken on the first frame that ends at or after it
};

struct WindowRunOptions {
  WindowOptions window;
  std::vector<ScreenshotRequest> screenshots;
  std::string inputScript;  // a file in the format of window_input_script.h; empty: none
  double exitAt = 0;        // seconds of run time; 0: run until the window closes
  bool stats = false;       // print draw calls and CPU frame times at exit
  // Seconds every frame counts, whatever the wall clock says (0: the real time of the frame).
  // Automation uses it on slow software GL so that game time stays even and scripts line up.
  double frameTime = 0;
};

// Draw calls and CPU frame time over a run (mean, 95th percentile).
struct FrameSummary {
  int64_t frames = 0;
  double meanDrawCalls = 0;
  int32_t maxDrawCalls = 0;
  // The world pass alone (the UI and overlay left out).
  double meanWorldDrawCalls = 0;
  int32_t maxWorldDrawCalls = 0;
  double meanTriangles = 0;
  double meanCpuMs = 0;
  double p95CpuMs = 0;
};

class WindowRun {
 public:
  WindowRun();
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // Starts SDL video, opens the window and its context, builds the renderers and the overlay's
  // window backend, and sets the engine's screen size to the drawable's pixels. False with one
  // logged error when any of it fails (no GL here): the caller exits non-zero.
  bool Open(Engine& engine, const WindowRunOptions& options);
  // Frames until quit is requested (window closed, script quit, exit time), then raises the
  // engine's quit so listeners store what they must. 0, or 1 when a screenshot could not be
  // written or was never reached.
  int Run();
  // One frame; false once quit has been requested.
  bool Frame();
  // Shuts renderers and window down while the engine is still alive.
  void Close();

  // The controller stick as joystick notices; the game connects its handlers here.
  StickSteering& steering();
  Window& window();
  double runTime() const;
  const RenderStats& lastFrameStats() const;
  FrameSummary Summary() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine

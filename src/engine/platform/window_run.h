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
  int32_t maxTriangles = 0;
  double meanCpuMs = 0;
  double p95CpuMs = 0;
  // The frame split (mean and 95th percentile, milliseconds): input and polls, the fixed steps,
  // the per-frame updates, the render submission and the wait for the GL driver to
  // finish the frame (measured with glFinish, only in runs that keep statistics).
  double meanInputMs = 0, p95InputMs = 0;
  double meanFixedMs = 0, p95FixedMs = 0;
  double meanFixedSteps = 0;
  int32_t maxFixedSteps = 0;
  double meanUpdateMs = 0, p95UpdateMs = 0;
  double meanSubmitMs = 0, p95SubmitMs = 0;
  double meanDriverMs = 0, p95DriverMs = 0;
  // Scene walks (Scene::Find, FindObjectOfType(s)) over the run, and in frames after the first
  // frame that had none once the first second was over: a frame loop that looks things up
  // by walking shows here.
  int64_t sceneWalks = 0;
  int64_t framesWithWalks = 0;
  double lastWalkAt = 0;  // run time of the last frame that walked the scene (0: none)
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

// WebRun: the engine's frame loop in a browser page. The canvas (the page lays it out: the
// phone's screen in portrait, letterboxed on a landscape screen) is drawn at its CSS size times
// the device pixel ratio, followed live. Each animation frame: the page's pointer, touch and key
// events into the engine's input (step 1 of the frame, through Engine::QueueInput), Engine::Step
// with the frame's real time (the fixed step inside stays the engine's), then the world and the
// UI through WebGL 2. The first finger is the pointer and steers; further fingers are ignored by
// the pointer; the page neither scrolls, zooms nor selects during play.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/input.h"
#include "engine/render/render_stats.h"

namespace engine {

class Engine;

struct WebRunOptions {
  std::string canvas = "#canvas";  // CSS selector of the page's canvas
};

class WebRun {
 public:
  // The engine log goes to the browser's console at its level (console.debug, info, warn,
  // error) instead of the terminal sink. Called once, first thing in main().
  static void RouteLogToConsole();

  WebRun();
  ~WebRun();
  WebRun(const WebRun&) = delete;
  WebRun& operator=(const WebRun&) = delete;

  // Makes the WebGL 2 context on the canvas, builds the renderers, hooks the page's events and
  // sets the engine's screen size. False with one logged error when the browser has no WebGL 2.
  bool Open(Engine& engine, const WebRunOptions& options);
  // Hands the loop to the browser's animation frames and returns; frames run until the page
  // goes. `afterFirstFrame` runs once, after the first frame has been drawn.
  void Start(std::function<void()> afterFirstFrame = {});

  // The controller stick as joystick notices (a gamepad on a desktop browser).
  StickSteering& steering();
  const RenderStats& lastFrameStats() const;

  // One frame at `nowMs` (the animation frame's time stamp); false once the page asked to stop.
  bool Frame(double nowMs);

  // The run's state, seen by the page's event callbacks.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace engine

// The SDL side of the platform: starts SDL's event and game-controller subsystems (and video,
// for the renderer) and once per frame turns SDL's events into Input and AppEvents state.
// Headless runs need none of it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/vector.h"

struct _SDL_GameController;
union SDL_Event;

namespace engine {

class AppEvents;
class Input;

class SdlPlatform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() { Shutdown(); }
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Starts events and game controllers, and video when asked; calling it again adds what is
  // missing. False when the event subsystem cannot start. A missing controller or video
  // subsystem is logged and the rest carries on.
  bool Init(bool video);
  // Closes the controller and stops exactly the subsystems Init started.
  void Shutdown();
  bool initialised() const { return eventsStarted_; }
  bool videoInitialised() const { return videoStarted_; }

  // Starts the input frame, then drains SDL's queue. Heights and widths are the drawable's
  // pixels; positions come out from the bottom-left corner. Width is needed for finger events
  // only; 0 asks the finger's window.
  void PumpEvents(Input& input, AppEvents& appEvents, int windowHeightPixels, int windowWidthPixels = 0);

  bool controllerConnected() const { return controller_ != nullptr; }

  // Sees every event before the game does (the debug overlay's platform backend); answering
  // true keeps the event from the game's input, as when the overlay holds the mouse.
  using EventFilter = std::function<bool(const SDL_Event&)>;
  void SetEventFilter(EventFilter filter) { filter_ = std::move(filter); }

 private:
  void HandleEvent(const SDL_Event& event, Input& input, AppEvents& appEvents, int height, int width);
  void Pause(Input& input, AppEvents& appEvents);
  void OpenController(int deviceIndex, Input& input);
  void CloseController(Input& input);

  bool eventsStarted_ = false;
  bool controllersStarted_ = false;
  bool videoStarted_ = false;
  _SDL_GameController* controller_ = nullptr;
  int32_t controllerInstance_ = -1;
  Vector2 rawStick_;
  EventFilter filter_;
};

}  // namespace engine

// SDL event pump: keyboard, text, mouse, fingers, the first game controller, window and
// application life-cycle events.
#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/platform/app_events.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Translates SDL's queue into calls on Input and AppEvents. PumpEvents opens the input frame,
// offers each event to the optional filter and hands the rest to HandleEvent, which turns window
// points, finger fractions and axis counts into pixels from the bottom-left corner or values from
// -1 to 1. Init has to start the event subsystem first, otherwise PumpEvents only opens the frame.
// One controller is held at a time, and its instance id decides which axis and removal events
// count.
Key Offset(Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); }

// The range checks need Key's letters, digits 1 to 9 and function keys to be contiguous and in
// SDL's order: SDL_SCANCODE_C is 2 past SDL_SCANCODE_A, so it becomes Key::A plus 2. Scancodes
// name physical positions, so the keyboard layout does not change the result.
Key KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return Offset(Key::A, code - SDL_SCANCODE_A);
  // SDL orders the digit row 1..9 then 0, as the keys sit on the keyboard.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return Offset(Key::Digit1, code - SDL_SCANCODE_1);
  // The range stops at F12 because SDL places F13 and above elsewhere in its numbering.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return Offset(Key::F1, code - SDL_SCANCODE_F1);
  switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back button closes like Escape
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_GRAVE: return Key::Backquote;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

// Mouse coordinates are in window points; on a high-DPI window the drawable has more pixels.
float PixelsPerPoint(Uint32 windowId) {
  SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
  if (!window) return 1;
  int points = 0, pixels = 0, unused = 0;
  SDL_GetWindowSize(window, &points, &unused);
  SDL_GetWindowSizeInPixels(window, &pixels, &unused);
  // A window 540 points wide with 1080 pixels gives 2. A zero size falls back to 1, which also
  // avoids dividing by zero.
  return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

// Supplies the width for finger events when the caller of PumpEvents passed 0. Without a matching
// window the answer is 0.
int WindowWidthPixels(Uint32 windowId) {
  SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
  if (!window) return 0;
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window, &width, &height);
  return width;
}

// Sint16 reaches -32768, which divided by 32767 falls just below -1; the clamp brings it back to
// -1.
float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// Each flag is set only after its own subsystem has started, so a later call retries what failed
// and Shutdown stops no more than was started. True does not promise video: callers that need it
// have to ask videoInitialised().
bool SdlPlatform::Init(bool video) {
  if (!eventsStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("SDL events could not start: ") + SDL_GetError());
      return false;
    }
    eventsStarted_ = true;
  }
  if (!controllersStarted_) {
    // Lets the phone's back button reach the game as a key instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      controllersStarted_ = true;
    } else {
      Log::Warning(std::string("SDL game controllers unavailable: ") + SDL_GetError());
    }
  }
  if (video && !videoStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      videoStarted_ = true;
    } else {
      Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
    }
  }
  return true;
}

void SdlPlatform::Shutdown() {
  // The controller is closed while its subsystem still runs. Clearing the pointer and the flags
  // afterwards makes a second Shutdown, such as the destructor's, do nothing.
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerInstance_ = -1;
  rawStick_ = Vector2::zero();
  // SDL counts subsystem starts, so stopping only ours leaves anybody else's running.
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  videoStarted_ = controllersStarted_ = eventsStarted_ = false;
}

void SdlPlatform::PumpEvents(Input& input, AppEvents& appEvents, int windowHeightPixels, int windowWidthPixels) {
  // Comes before the check below, so the input frame advances even when SDL events were never
  // started.
  input.BeginFrame();
  if (!eventsStarted_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // An event the filter takes skips HandleEvent altogether, so quit, window and controller
    // events can be withheld as well as input.
    if (filter_ && filter_(event)) continue;
    HandleEvent(event, input, appEvents, windowHeightPixels, windowWidthPixels);
  }
}

void SdlPlatform::HandleEvent(const SDL_Event& event, Input& input, AppEvents& appEvents, int height, int width) {
  const float h = static_cast<float>(height);
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so a held key gives one press until it is released.
      if (event.key.repeat) break;
      input.SetKey(KeyFromScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      input.AddText(event.text.text);
      break;

    // SDL also reports each finger as a mouse with SDL_TOUCH_MOUSEID; the finger events below
    // already drive the pointer, so those copies are dropped.
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      float scale = PixelsPerPoint(event.motion.windowID);
      // SDL's y grows downwards from the top. With a scale of 2 and h at 1920, a mouse at y 100
      // becomes 1920 - 200 = 1720.
      input.SetPointerPosition({event.motion.x * scale, h - event.motion.y * scale});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      float scale = PixelsPerPoint(event.button.windowID);
      // The position is set before the button, so a press counts at its own place even if no
      // motion event came first.
      input.SetPointerPosition({event.button.x * scale, h - event.button.y * scale});
      input.SetPointerButton(event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      float clicks = event.wheel.preciseY;
      // SDL marks a reversed wheel as flipped; negating gives both kinds the same sign.
      input.AddScroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -clicks : clicks);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse dressed as a finger
      float w = static_cast<float>(width > 0 ? width : WindowWidthPixels(event.tfinger.windowID));
      // Finger positions are fractions of the window, so they need no point scale: (0.25, 0.25) on
      // 1080 by 1920 pixels becomes (270, 1440).
      input.SetTouch(event.tfinger.fingerId, {event.tfinger.x * w, h - event.tfinger.y * h},
                     event.type != SDL_FINGERUP);
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; the removal and axis events carry an
      // instance id instead. The two must not be compared.
      OpenController(event.cdevice.which, input);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ && event.cdevice.which == controllerInstance_) {
        CloseController(input);
        // Another pad may still be attached; take it over rather than leave the player without.
        for (int i = 0, n = SDL_NumJoysticks(); i < n && !controller_; ++i) OpenController(i, input);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (!controller_ || event.caxis.which != controllerInstance_) break;
      // An event carries one axis, so rawStick_ remembers the other and SetStick gets both. Other
      // axes leave the switch without calling it.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        rawStick_.x = AxisValue(event.caxis.value);
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        rawStick_.y = -AxisValue(event.caxis.value);  // SDL's y grows downwards
      } else {
        break;
      }
      input.SetStick(rawStick_);
      break;

    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      appEvents.RequestQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Pause(input, appEvents);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      appEvents.RaiseResume();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: appEvents.RequestQuit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        // Pauses and resumes are passed on unpaired: minimising a focused window can deliver both
        // events and so call Pause twice.
        case SDL_WINDOWEVENT_MINIMIZED: Pause(input, appEvents); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: appEvents.RaiseResume(); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

void SdlPlatform::Pause(Input& input, AppEvents& appEvents) {
  // Releases that happen while we are away never reach us; a held key would stick forever.
  input.ReleaseAll();
  // Raised after the release, so whatever reacts to the pause does so with that already done.
  appEvents.RaisePause();
}

void SdlPlatform::OpenController(int deviceIndex, Input& input) {
  // The first controller keeps its place: later ones are ignored while it is held. Joysticks
  // without a controller mapping are skipped too.
  if (controller_ || !controllersStarted_ || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("Game controller could not be opened: ") + SDL_GetError());
    return;
  }
  controller_ = controller;
  // Device indices shift as devices come and go, while the instance id stays with this controller
  // until it is unplugged.
  controllerInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  rawStick_ = Vector2::zero();
  input.SetControllerConnected(true);
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

// Needs an open controller, which the removal branch checks. Clearing controller_ is what lets
// OpenController accept a replacement in the same event.
void SdlPlatform::CloseController(Input& input) {
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerInstance_ = -1;
  rawStick_ = Vector2::zero();
  input.SetControllerConnected(false);
  Log::Info("Game controller disconnected");
}

}  // namespace engine

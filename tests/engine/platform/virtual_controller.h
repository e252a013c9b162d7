// A game controller made of SDL's virtual joystick, for tests that need a pad without hardware.
// It records every rumble SDL sends it.
#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

namespace engine::test {

class VirtualController {
 public:
  VirtualController() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualController*>(self)->rumbles.emplace_back(low, high);
      return 0;
    };
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) instance_ = SDL_JoystickGetDeviceInstanceID(index);
  }
  ~VirtualController() { Detach(); }
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  bool attached() const { return instance_ >= 0; }

  // Takes effect when SDL next pumps its events. The pad must have been opened (by the pump).
  void SetAxis(SDL_GameControllerAxis axis, Sint16 value) {
    if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instance_)) {
      SDL_JoystickSetVirtualAxis(joystick, axis, value);
    }
  }

  void Detach() {
    if (instance_ < 0) return;
    // Device indices shift as pads come and go; the instance id does not.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }
    instance_ = -1;
  }

  std::vector<std::pair<Uint16, Uint16>> rumbles;  // (low, high) motor strengths

 private:
  SDL_JoystickID instance_ = -1;
};

}  // namespace engine::test

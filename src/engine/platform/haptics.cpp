// Haptics over SDL game controllers. The controller is found through SDL's own registry of
// opened controllers, so no handle has to be shared with the platform pump (which opens and
// closes it as devices come and go).
#include "engine/platform/haptics.h"

#include <SDL.h>

namespace engine {

namespace {

SDL_GameController* FirstOpenController() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Null unless somebody opened it: Haptics never opens devices behind the pump's back.
    if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) {
      return controller;
    }
  }
  return nullptr;
}

}  // namespace

void Haptics::LightImpact() {
  if (!enabled_) return;
  ++impactCount_;
  SDL_GameController* controller = FirstOpenController();
  if (!controller || !SDL_GameControllerHasRumble(controller)) return;
  const auto strength = static_cast<Uint16>(kLightStrength * 0xFFFF);
  // A failed rumble is not worth a log line on every hit; the game plays on without it.
  SDL_GameControllerRumble(controller, strength, strength, kLightDurationMs);
}

bool Haptics::available() const {
  SDL_GameController* controller = FirstOpenController();
  return controller && SDL_GameControllerHasRumble(controller);
}

}  // namespace engine

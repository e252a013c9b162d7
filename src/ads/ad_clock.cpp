// Real and game time from the running engine's clock.
#include "ads/ad_clock.h"

#include "engine/core/engine.h"

namespace OrvBasic::AD {

float ADRealTime() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? static_cast<float>(e->clock().realtimeSinceStartup()) : 0.0f;
}

float ADGameTime() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? static_cast<float>(e->clock().time()) : 0.0f;
}

}  // namespace OrvBasic::AD

// Haptics in the browser: the Vibration API, where the phone's browser offers it.
#include "engine/platform/haptics.h"

extern "C" {
void skyhull_vibrate(int ms);
int skyhull_can_vibrate();
}

namespace engine {

void Haptics::LightImpact() {
  if (!enabled_) return;
  ++impactCount_;
  if (skyhull_can_vibrate()) skyhull_vibrate(static_cast<int>(kLightDurationMs));
}

bool Haptics::available() const { return skyhull_can_vibrate() != 0; }

}  // namespace engine

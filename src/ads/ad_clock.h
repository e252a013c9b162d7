// The two clocks of the ad layer: real time (unscaled seconds since start) for time-outs,
// cooldowns and refreshes, and game time (scaled) for delayed reloads. Both read 0 when no
// engine runs, so the ad classes stay usable (and inert) outside a run.
#pragma once

namespace OrvBasic::AD {

float ADRealTime();
float ADGameTime();

}  // namespace OrvBasic::AD

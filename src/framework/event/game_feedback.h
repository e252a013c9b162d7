// GameFeedback: what a feedback event (food eaten, shot fired, a plane destroyed) says about where
// it happened and whose fleet it concerns, for the sound cues and visual effects that listen.
#pragma once

#include <cstdint>

#include "engine/core/vector.h"

struct GameFeedback {
  engine::Vector3 position;
  // The palette colour of the fleet the event concerns.
  int32_t colorIndex = 0;
  // True when the player's fleet did it (ate, fired) or, for a destruction, lost the plane.
  bool player = false;
};

// DirectionalLight: the one sun of the world: a direction it shines along, its colour and the
// ambient light that keeps the unlit side readable.
#pragma once

#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace engine {

struct DirectionalLight {
  // From the sun towards the ground: high and a little from the front left.
  Vector3 direction{0.35f, -1.0f, 0.45f};
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  Color ambient{0.48f, 0.5f, 0.56f, 1.0f};
};

}  // namespace engine

// Ray: a half-line from an origin along a unit direction. Cameras make them from screen
// points; physics casts them.
#pragma once

#include "engine/core/vector.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();

  constexpr Ray() = default;
  // The direction is normalised so that GetPoint takes a distance in world units; a zero
  // direction stays zero (a ray that goes nowhere) rather than turning into NaN.
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine

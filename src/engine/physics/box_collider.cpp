// BoxCollider's size.
#include "engine/physics/box_collider.h"

#include <cmath>

namespace engine {

void BoxCollider::size(Vector3 value) {
  for (int i = 0; i < 3; ++i) value[i] = std::isfinite(value[i]) ? std::fabs(value[i]) : 0.0f;
  // Must follow the loop, since extent() refreshes an enabled collider at once: (-2, NaN, 3)
  // arrives as (2, 0, 3).
  extent(value);
}

}  // namespace engine

// SphereCollider's radius.
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace engine {

// The radius sits in x alone; a non-finite one would make Gather skip the collider.
void SphereCollider::radius(float value) { extent({std::isfinite(value) && value > 0 ? value : 0.0f, 0, 0}); }

float SphereCollider::worldRadius() const { return worldShape().radius; }

}  // namespace engine

// WorldShape: a collider as it stands in the world this step (a sphere, or an oriented box),
// and the exact tests between shapes and against rays that the contact pass and the queries use.
#pragma once

#include <cstdint>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/physics/bounds.h"

namespace engine {

struct WorldShape {
  enum class Kind : uint8_t { Sphere, Box };

  Kind kind = Kind::Sphere;
  Vector3 center;
  float radius = 0;  // sphere
  Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  // box: unit axes
  Vector3 half;      // box: half-extents along the axes
  Bounds bounds;     // the axis-aligned box around the shape

  static WorldShape Sphere(Vector3 center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    s.bounds.center = center;
    s.bounds.extents = {radius, radius, radius};
    return s;
  }
  static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 half);
};

// Shapes that touch overlap (the tests are closed): a plane that just grazes food eats it.
bool Overlaps(const WorldShape& a, const WorldShape& b);

// The first point where a ray (unit direction) enters the shape within maxDistance. A ray that
// starts inside a shape does not hit it: casts find surfaces, not the volume they start in.
bool RayHits(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);

}  // namespace engine

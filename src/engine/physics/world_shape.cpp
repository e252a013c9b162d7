// Sphere and oriented-box overlap tests (closest point, separating axes) and ray entry tests.
#include "engine/physics/world_shape.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

// Pads the cross-product axes of nearly parallel boxes, whose near-zero length would otherwise
// let rounding report a separation that is not there.
constexpr float kParallelPad = 1e-6f;

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  float r = a.radius + b.radius;
  return (a.center - b.center).sqrMagnitude() <= r * r;
}

bool SphereBox(const WorldShape& s, const WorldShape& box) {
  Vector3 d = s.center - box.center;
  float dist2 = 0;
  for (int i = 0; i < 3; ++i) {
    float local = Vector3::Dot(d, box.axis[i]);
    float outside = std::fabs(local) - box.half[i];
    if (outside > 0) dist2 += outside * outside;
  }
  return dist2 <= s.radius * s.radius;
}

// The separating axis test over the 15 candidate axes: three face normals of each box and the
// nine cross products of their edges.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelPad;
    }
  Vector3 d = b.center - a.center;
  float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
  const Vector3& ea = a.half;
  const Vector3& eb = b.half;

  for (int i = 0; i < 3; ++i) {
    float rb = eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j];
    float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(dist) > ra + eb[j]) return false;
  }
  // Axis a_i x b_j; (i1, i2) and (j1, j2) are the other two indices of each box.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(dist) > ra + rb) return false;
    }
  }
  return true;
}

bool RaySphere(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal) {
  Vector3 m = origin - s.center;
  float c = m.sqrMagnitude() - s.radius * s.radius;
  if (c < 0) return false;  // starts inside
  float b = Vector3::Dot(m, dir);
  if (b > 0) return false;  // outside and pointing away
  float disc = b * b - c;
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0) t = 0;
  if (t > maxDistance) return false;
  distance = t;
  Vector3 n = origin + dir * t - s.center;
  normal = n.sqrMagnitude() > 0 ? n.normalized() : -dir;
  return true;
}

// Slabs in the box's own frame: the entry distance is the latest of the three slab entries.
bool RayBox(const WorldShape& box, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal) {
  Vector3 d = origin - box.center;
  float tEnter = -INFINITY, tExit = INFINITY;
  int enterAxis = -1;
  float enterSign = 0;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float o = Vector3::Dot(d, box.axis[i]);
    float v = Vector3::Dot(dir, box.axis[i]);
    float e = box.half[i];
    if (std::fabs(o) > e) inside = false;
    if (std::fabs(v) < 1e-12f) {
      if (std::fabs(o) > e) return false;  // parallel to this slab and outside it
      continue;
    }
    float t1 = (-e - o) / v, t2 = (e - o) / v;
    float sign = -1;  // entering through the face on the negative side
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
      enterSign = sign;
    }
    if (t2 < tExit) tExit = t2;
    if (tEnter > tExit) return false;
  }
  if (inside || enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
  distance = tEnter;
  normal = box.axis[enterAxis] * enterSign;
  return true;
}

}  // namespace

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 half) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = center;
  s.half = half;
  s.axis[0] = rotation * Vector3::right();
  s.axis[1] = rotation * Vector3::up();
  s.axis[2] = rotation * Vector3::forward();
  s.bounds.center = center;
  for (int k = 0; k < 3; ++k)
    s.bounds.extents[k] = std::fabs(s.axis[0][k]) * half.x + std::fabs(s.axis[1][k]) * half.y +
                          std::fabs(s.axis[2][k]) * half.z;
  return s;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  if (!a.bounds.Intersects(b.bounds)) return false;
  if (a.kind == WorldShape::Kind::Sphere)
    return b.kind == WorldShape::Kind::Sphere ? SphereSphere(a, b) : SphereBox(a, b);
  return b.kind == WorldShape::Kind::Sphere ? SphereBox(b, a) : BoxBox(a, b);
}

bool RayHits(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal) {
  return shape.kind == WorldShape::Kind::Sphere ? RaySphere(shape, origin, direction, maxDistance, distance, normal)
                                                : RayBox(shape, origin, direction, maxDistance, distance, normal);
}

}  // namespace engine

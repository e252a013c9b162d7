// Out-of-line vector operations: angles, bounded moves and formatting.
#include "engine/core/vector.h"

#include <cstdio>

namespace engine {

namespace {
// Two-component callers leave c at 0; a format with two conversions ignores the extra argument.
// Text is cut at 95 characters.
std::string Format(const char* fmt, float a, float b, float c = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}
}  // namespace

float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  // A zero-length vector has no direction, so the angle is 0 instead of a division by zero.
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1 for parallel vectors, where acos would return NaN;
  // hence the clamp.
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The sign is that of the 2D cross product: (1, 0) to (0, 1) gives 1, so +90. Exactly opposite
  // vectors give 0 here and so +180.
  float sign = (from.x * to.y - from.y * to.x) >= 0.0f ? 1.0f : -1.0f;
  return Angle(from, to) * sign;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
  Vector2 d = target - current;
  float dist = d.magnitude();
  // Returning target itself avoids overshoot and rounding drift. The zero test matters for a
  // negative maxDistance, which otherwise moves away from target.
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + d / dist * maxDistance;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float sq = v.sqrMagnitude();
  // Comparing squares saves the root for short vectors, and a zero vector leaves here before the
  // division. (6, 8) limited to 5 has 100 > 25 and becomes (3, 4).
  if (sq <= maxLength * maxLength) return v;
  return v / std::sqrt(sq) * maxLength;
}

std::string Vector2::ToString() const { return Format("(%.2f, %.2f)", x, y); }

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Angle(from, to);
  // Only the side of axis on which the cross product falls counts, so axis need not be unit
  // length.
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + d / dist * maxDistance;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq <= maxLength * maxLength) return v;
  return v / std::sqrt(sq) * maxLength;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sq = Dot(onNormal, onNormal);
  if (sq < 1e-15f) return zero();
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) scales
  // it by 6 / 4, giving (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  // Holds for a unit normal only: (1, -1, 0) against (0, 1, 0) has dot -1 and becomes (1, 1, 0).
  return direction - normal * (2.0f * Dot(direction, normal));
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitude) {
  float curLen = current.magnitude();
  float tgtLen = target.magnitude();
  if (curLen < 1e-6f || tgtLen < 1e-6f) return MoveTowards(current, target, maxMagnitude);
  Vector3 from = current / curLen;
  Vector3 to = target / tgtLen;
  float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
  // Length and direction change independently, each under its own limit.
  float len = Mathf::MoveTowards(curLen, tgtLen, maxMagnitude);
  if (angle <= maxRadians || angle < 1e-6f) return to * len;
  // Rotate within the plane of the two directions; for opposite directions pick any normal.
  Vector3 axis = Cross(from, to);
  if (axis.sqrMagnitude() < 1e-12f) {
    axis = Cross(from, std::fabs(from.y) < 0.99f ? up() : right());
  }
  axis = axis.normalized();
  // Unit length, square to from and on the target's side, so the cosine and sine mix below turns
  // from towards to by exactly maxRadians.
  Vector3 ortho = Cross(axis, from);
  Vector3 dir = from * std::cos(maxRadians) + ortho * std::sin(maxRadians);
  return dir * len;
}

std::string Vector3::ToString() const { return Format("(%.2f, %.2f, %.2f)", x, y, z); }

}  // namespace engine

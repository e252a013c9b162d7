// The fleet maths of the formation step, which moves and turns every plane of every fleet in
// every physics step: StepFormation takes a fleet's planes four at a time through vector lanes;
// the rotation helpers give the same results as Quaternion::LookRotation (world up) and
// Quaternion::RotateTowards for unit rotations, with fewer square roots and divisions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/mathf.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {
class Transform;
}

namespace FleetMath {

// Facing `dir` with no roll against world up: yaw about y, then pitch about x, each built as
// the half-way rotation from +z. Identity for a zero direction, like LookRotation.
inline engine::Quaternion LookRotation(engine::Vector3 dir) {
  const float flat2 = dir.x * dir.x + dir.z * dir.z;
  const float len2 = flat2 + dir.y * dir.y;
  if (len2 == 0.0f) return engine::Quaternion::identity();
  // Straight up or down has no heading: the general construction decides.
  if (flat2 < 1e-10f * len2) return engine::Quaternion::LookRotation(dir);
  const float flat = std::sqrt(flat2);
  const float len = std::sqrt(len2);
  const float invFlat = 1.0f / flat;
  // Yaw: from +z to the heading (hx, 0, hz); a heading straight back is a half turn.
  const float hx = dir.x * invFlat, hz = dir.z * invFlat;
  float yy = hx, yw = 1.0f + hz;
  if (yw < 1e-6f) {
    yy = 1.0f;
    yw = 0.0f;
  }
  // Pitch: from +z to (0, y, flat) / len, nose down for positive angles.
  const float px = -dir.y / len, pw = 1.0f + flat / len;
  // (0, yy, 0, yw) * (px, 0, 0, pw), then one normalisation for both.
  engine::Quaternion q{yw * px, yy * pw, -yy * px, yw * pw};
  const float inv = 1.0f / std::sqrt((yy * yy + yw * yw) * (px * px + pw * pw));
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

// Quaternion::Euler(0, degrees, 0) and Euler(0, 0, degrees), bit for bit: Euler multiplies the
// three axis rotations, and the two of a zero angle are the same every time, so they are made
// once and only the turning one is made per call (one sine and cosine instead of three).
engine::Quaternion Yaw(float degrees);
engine::Quaternion Roll(float degrees);
// q.eulerAngles().y, bit for bit, without the other two angles' arc tangents.
float YawDegrees(engine::Quaternion q);

// Four floats in one register (GCC/Clang vector extension): lane-wise arithmetic is exactly the
// scalar arithmetic, lane by lane, so four planes can go through one chain of square roots and
// divisions with bit-identical results.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneMask __attribute__((vector_size(16)));

inline Lanes SqrtLanes(Lanes v) {
#if defined(__SSE__)
  return reinterpret_cast<Lanes>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#else
  return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// LookRotation of four directions (given by axis), left in lanes: each lane exactly as the scalar
// form, except the lanes marked `special` (a zero or vertical direction), which the caller
// takes through the scalar form itself.
struct LookLanes {
  Lanes x, y, z, w;
  LaneMask special;
};

inline LookLanes LookRotationLanes(Lanes x, Lanes y, Lanes z) {
  const Lanes flat2 = x * x + z * z;
  const Lanes len2 = flat2 + y * y;
  const Lanes flat = SqrtLanes(flat2);
  const Lanes len = SqrtLanes(len2);
  const Lanes invFlat = 1.0f / flat;
  const Lanes hx = x * invFlat, hz = z * invFlat;
  const LaneMask back = (1.0f + hz) < 1e-6f;
  const Lanes yy = back ? Lanes{1.0f, 1.0f, 1.0f, 1.0f} : hx;
  const Lanes yw = back ? Lanes{0.0f, 0.0f, 0.0f, 0.0f} : 1.0f + hz;
  const Lanes px = -y / len, pw = 1.0f + flat / len;
  const Lanes inv = 1.0f / SqrtLanes((yy * yy + yw * yw) * (px * px + pw * pw));
  return {yw * px * inv, yy * pw * inv, -yy * px * inv, yw * pw * inv, (len2 == 0.0f) | (flat2 < 1e-10f * len2)};
}

// One bit per lane that is set in the mask (lane 0 in bit 0).
inline int MaskBits(LaneMask m) {
#if defined(__SSE__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(m));
#else
  return (m[0] ? 1 : 0) | (m[1] ? 2 : 0) | (m[2] ? 4 : 0) | (m[3] ? 8 : 0);
#endif
}

// |v| lane by lane, as std::fabs: the sign bit cleared.
inline Lanes AbsLanes(Lanes v) {
  return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & LaneMask{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff});
}

// cos(maxDegrees / 2), the dot product at which two unit rotations lie maxDegrees apart.
inline float CosHalfAngle(float maxDegrees) { return std::cos(maxDegrees * 0.5f * engine::Mathf::Deg2Rad); }

// RotateTowards for unit rotations: a target within the step is taken as it is, which is
// where most planes of a settled fleet are. `cosHalfStep` is CosHalfAngle(maxDegrees).
inline engine::Quaternion TurnTowards(engine::Quaternion from, engine::Quaternion to, float maxDegrees,
                                      float cosHalfStep) {
  const float d = std::fabs(engine::Quaternion::Dot(from, to));
  if (d >= cosHalfStep) return to;
  const float angle = 2.0f * std::acos(std::min(d, 1.0f)) * engine::Mathf::Rad2Deg;
  return engine::Quaternion::SlerpUnclamped(from, to, maxDegrees / angle);
}

// Four planes' inputs for the formation step, side by side by axis, each a four-lane load; a
// fleet keeps its groups between steps to reuse the storage.
struct FormationGroup {
  alignas(16) float pointX[4], pointY[4], pointZ[4];  // the formation point
  float wave[4];                                      // sin(time + i * 0.1)
  float fromX[4], fromY[4], fromZ[4];                 // where the plane is
  float turnX[4], turnY[4], turnZ[4], turnW[4];       // how it is turned
  engine::Transform* transform[4];                    // the plane's transform, at the scene root
};

struct FormationLanes {
  std::vector<FormationGroup> groups;
  // Room for n planes (n a multiple of four).
  void Resize(size_t n) { groups.resize(n / 4); }
  // Lane k takes part in a group but stands for no plane: finite values, facing ahead.
  void Idle(size_t k);
};

// What every plane of a fleet shares in one step.
struct FormationShared {
  engine::Matrix4x4 toWorld;  // the host's local-to-world matrix
  engine::Vector3 orgin, up, forward, sway, still;
  float densityY = 0.0f, densityZ = 0.0f;  // the wave's height and depth
  float follow = 0.0f;                     // the share of the way to the target taken this step
  float turnDegrees = 0.0f, cosHalfTurn = 1.0f;
  bool inPlay = false;  // in play the formation waves; otherwise it holds `still`
};

// Where the last plane aimed and the look it turned towards.
struct FormationEnd {
  engine::Vector3 aim;
  engine::Quaternion look;
};

// One formation step of the first `live` planes laid out in `lanes` (room for a multiple of
// four, lane k in group k / 4): each plane's target is orgin + wave + toWorld * point, it moves
// `follow` of the way there and turns towards its heading by at most turnDegrees, and its
// transform takes the pose.
// Each lane does exactly the arithmetic of the one-plane step, in the same order, so the poses
// are those of one plane after the other, bit for bit.
FormationEnd StepFormation(const FormationShared& shared, FormationLanes& lanes, size_t live);

}  // namespace FleetMath

// FleetMath: the formation step of a fleet in vector lanes.
#include "game/ships/fleet_math.h"

#include <cmath>
#include <cstring>

#include "engine/core/transform.h"

namespace FleetMath {

using engine::Quaternion;
using engine::Vector3;

namespace {

Lanes LoadLanes(const float* v) {
  Lanes l;
  std::memcpy(&l, v, sizeof l);
  return l;
}

// AngleAxis of a zero angle about each axis, as Euler makes them; the left part of a roll too.
struct ZeroAngleFactors {
  Quaternion x = Quaternion::AngleAxis(0.0f, Vector3::right());
  Quaternion z = Quaternion::AngleAxis(0.0f, Vector3::forward());
  Quaternion yx = Quaternion::AngleAxis(0.0f, Vector3::up()) * x;
};

const ZeroAngleFactors& ZeroAngles() {
  static const ZeroAngleFactors factors;
  return factors;
}

}  // namespace

// Euler: AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), left to right.
Quaternion Yaw(float degrees) {
  const ZeroAngleFactors& zero = ZeroAngles();
  return Quaternion::AngleAxis(degrees, Vector3::up()) * zero.x * zero.z;
}

Quaternion Roll(float degrees) { return ZeroAngles().yx * Quaternion::AngleAxis(degrees, Vector3::forward()); }

// Quaternion::eulerAngles' own steps for y: the same matrix elements, the same test at the
// poles, the same wrap into [0, 360).
float YawDegrees(Quaternion rotation) {
  const Quaternion q = Quaternion::Normalize(rotation);
  const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float cx = std::sqrt(r02 * r02 + r22 * r22);
  float ey;
  if (cx > 1e-6f) {
    ey = std::atan2(r02, r22);
  } else {
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    ey = std::atan2(-r20, r00);
  }
  float r = std::fmod(ey * engine::Mathf::Rad2Deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}

void FormationLanes::Idle(size_t k) {
  FormationGroup& g = groups[k / 4];
  const size_t j = k % 4;
  for (float* column : {g.pointX, g.pointY, g.pointZ, g.wave, g.fromX, g.fromY, g.fromZ, g.turnX, g.turnY, g.turnZ})
    column[j] = 0.0f;
  g.turnW[j] = 1.0f;
}

FormationEnd StepFormation(const FormationShared& s, FormationLanes& w, size_t live) {
  // Idle lanes of the last group: any finite values; their results are dropped.
  for (size_t k = live; k % 4 != 0; ++k) w.Idle(k);

  // Every value the lanes share, spread across four lanes once: read from the fleet or the
  // frame inside the loop, each would be loaded again after every pose store (a float store
  // may alias any float member).
  auto splat = [](float v) { return Lanes{v, v, v, v}; };
  const engine::Matrix4x4& m = s.toWorld;
  const Lanes m00 = splat(m.at(0, 0)), m01 = splat(m.at(0, 1)), m02 = splat(m.at(0, 2)), m03 = splat(m.at(0, 3));
  const Lanes m10 = splat(m.at(1, 0)), m11 = splat(m.at(1, 1)), m12 = splat(m.at(1, 2)), m13 = splat(m.at(1, 3));
  const Lanes m20 = splat(m.at(2, 0)), m21 = splat(m.at(2, 1)), m22 = splat(m.at(2, 2)), m23 = splat(m.at(2, 3));
  const Lanes follow = splat(engine::Mathf::Clamp01(s.follow));
  const Lanes waveY = splat(s.densityY), waveZ = splat(s.densityZ);
  const Lanes orginX = splat(s.orgin.x), orginY = splat(s.orgin.y), orginZ = splat(s.orgin.z);
  const Lanes upX = splat(s.up.x), upY = splat(s.up.y), upZ = splat(s.up.z);
  const Lanes swayX = splat(s.sway.x), swayY = splat(s.sway.y), swayZ = splat(s.sway.z);
  const Lanes forwardX = splat(s.forward.x), forwardY = splat(s.forward.y), forwardZ = splat(s.forward.z);
  const Lanes stillX = splat(s.still.x), stillY = splat(s.still.y), stillZ = splat(s.still.z);
  const Lanes cosHalfTurn = splat(s.cosHalfTurn);
  FormationEnd end;
  for (size_t k = 0; k < live; k += 4) {
    const size_t lanes = std::min<size_t>(4, live - k);
    const FormationGroup& g = w.groups[k / 4];
    const Lanes px = LoadLanes(g.pointX), py = LoadLanes(g.pointY), pz = LoadLanes(g.pointZ);
    const Lanes fx = LoadLanes(g.fromX), fy = LoadLanes(g.fromY), fz = LoadLanes(g.fromZ);
    // The formation origin: orgin + up * (wave * densityY) + sway - forward * (wave * densityZ).
    Lanes ox = stillX, oy = stillY, oz = stillZ;
    if (s.inPlay) {
      const Lanes wv = LoadLanes(g.wave);
      const Lanes a = wv * waveY, b = wv * waveZ;
      ox = ((orginX + upX * a) + swayX) - forwardX * b;
      oy = ((orginY + upY * a) + swayY) - forwardY * b;
      oz = ((orginZ + upZ * a) + swayZ) - forwardZ * b;
    }
    // target = origin + toWorld.MultiplyPoint3x4(point); aim = Lerp(from, target, follow).
    const Lanes tx = ox + (((m00 * px + m01 * py) + m02 * pz) + m03);
    const Lanes ty = oy + (((m10 * px + m11 * py) + m12 * pz) + m13);
    const Lanes tz = oz + (((m20 * px + m21 * py) + m22 * pz) + m23);
    const Lanes ax = fx + (tx - fx) * follow, ay = fy + (ty - fy) * follow, az = fz + (tz - fz) * follow;
    const Lanes dx = ax - fx, dy = ay - fy, dz = az - fz;

    LookLanes look = LookRotationLanes(dx, dy, dz);
    const int special = MaskBits(look.special);
    for (size_t j = 0; special != 0 && j < lanes; ++j) {
      if (!((special >> j) & 1)) continue;
      const Quaternion q = LookRotation({dx[j], dy[j], dz[j]});
      look.x[j] = q.x;
      look.y[j] = q.y;
      look.z[j] = q.z;
      look.w[j] = q.w;
    }
    // TurnTowards: a look within the step is taken as it is; the rest turn by the step.
    const Lanes cx = LoadLanes(g.turnX), cy = LoadLanes(g.turnY), cz = LoadLanes(g.turnZ), cw = LoadLanes(g.turnW);
    const Lanes d = AbsLanes(((cx * look.x + cy * look.y) + cz * look.z) + cw * look.w);
    const int within = MaskBits(d >= cosHalfTurn);
    Lanes rx = look.x, ry = look.y, rz = look.z, rw = look.w;
    for (size_t j = 0; within != 0xf && j < lanes; ++j) {
      if ((within >> j) & 1) continue;
      const Quaternion q = TurnTowards({cx[j], cy[j], cz[j], cw[j]}, {look.x[j], look.y[j], look.z[j], look.w[j]},
                                        s.turnDegrees, s.cosHalfTurn);
      rx[j] = q.x;
      ry[j] = q.y;
      rz[j] = q.z;
      rw[j] = q.w;
    }
    // Quaternion::Normalize, as the transform's rotation setter would apply it.
    const Lanes length = SqrtLanes(((rx * rx + ry * ry) + rz * rz) + rw * rw);
    const LaneMask tiny = length < 1e-12f;
    const Lanes nx = tiny ? Lanes{} : rx / length, ny = tiny ? Lanes{} : ry / length, nz = tiny ? Lanes{} : rz / length;
    const Lanes nw = tiny ? Lanes{1.0f, 1.0f, 1.0f, 1.0f} : rw / length;
    for (size_t j = 0; j < lanes; ++j)
      g.transform[j]->SetLocalPose({ax[j], ay[j], az[j]}, {nx[j], ny[j], nz[j], nw[j]});
    if (k + lanes == live) {
      end.aim = {ax[lanes - 1], ay[lanes - 1], az[lanes - 1]};
      end.look = {look.x[lanes - 1], look.y[lanes - 1], look.z[lanes - 1], look.w[lanes - 1]};
    }
  }
  return end;
}

}  // namespace FleetMath

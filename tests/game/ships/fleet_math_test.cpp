// The formation step's rotation helpers answer what the engine's general ones answer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "game/ships/fleet_math.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Agreement is judged by angle, under 0.05 degrees, so the two answers may differ in their last
// bits here.
TEST(FleetMath, LookRotationMatchesTheEngineForAnyDirection) {
  engine::Random random(5);
  // The fixed directions start with the awkward cases: straight back, straight up and down, where
  // no horizontal part gives a heading, and the zero vector. The random ones added below have
  // lengths up to 30, so callers need not normalise a direction first.
  std::vector<Vector3> dirs = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0.3f, 0.2f, -5}, {0, 1, 0}, {0, -2, 0},
                               {0, 0, 0}};
  for (int i = 0; i < 500; ++i) dirs.push_back(random.insideUnitSphere() * random.Range(0.001f, 30.0f));
  for (const Vector3& d : dirs) {
    const Quaternion mine = FleetMath::LookRotation(d);
    EXPECT_LT(Quaternion::Angle(mine, Quaternion::LookRotation(d)), 0.05f) << d.ToString();
    // The dot of a quaternion with itself is its squared length, so this holds the result to unit
    // length apart from where it points.
    EXPECT_NEAR(Quaternion::Dot(mine, mine), 1.0f, 1e-5f);
  }
}

// A host's turn and bank: any difference in a bit, a zero's sign included, would move every
// later step of a match.
TEST(FleetMath, YawAndRollAreEulerBitForBit) {
  // Raw words are compared because == on floats calls 0.0f and -0.0f equal, and that difference is
  // one this test has to catch.
  auto bits = [](Quaternion q) {
    uint32_t b[4];
    std::memcpy(b, &q, sizeof b);
    return std::vector<uint32_t>(b, b + 4);
  };
  engine::Random random(9);
  // Both zeros, both signs, half and full turns, an angle close to zero, and 7200.5, which is
  // twenty whole turns and half a degree.
  std::vector<float> angles = {0.0f, -0.0f, 1.0f, -1.0f, 25.0f, -25.0f, 90.0f, 180.0f, -180.0f, 360.0f, 1e-7f, 7200.5f};
  for (int i = 0; i < 500; ++i) angles.push_back(random.Range(-720.0f, 720.0f));
  for (float a : angles) {
    EXPECT_EQ(bits(FleetMath::Yaw(a)), bits(Quaternion::Euler(0.0f, a, 0.0f))) << a;
    EXPECT_EQ(bits(FleetMath::Roll(a)), bits(Quaternion::Euler(0.0f, 0.0f, a))) << a;
  }
}

TEST(FleetMath, YawDegreesIsTheEulerAnglesYBitForBit) {
  auto bits = [](float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  engine::Random random(13);
  // A pitch of 90 or -90 is where yaw and roll turn about the same axis. The last two are not unit
  // quaternions: one is all zero, the other has a squared length of about 9.54, and they must
  // match eulerAngles() bit for bit too.
  std::vector<Quaternion> turns = {Quaternion::identity(), Quaternion::Euler(90, 0, 0), Quaternion::Euler(-90, 30, 0),
                                   Quaternion::Euler(0, 180, 0), Quaternion::Euler(0, -0.0f, 0), {0, 0, 0, 0},
                                   {0.1f, 0.7f, -0.2f, 3.0f}};
  for (int i = 0; i < 1000; ++i)
    turns.push_back(Quaternion::Euler(random.Range(-360.0f, 360.0f), random.Range(-360.0f, 360.0f), random.Range(-360.0f, 360.0f)));
  for (const Quaternion& q : turns)
    EXPECT_EQ(bits(FleetMath::YawDegrees(q)), bits(q.eulerAngles().y)) << q.x << " " << q.y << " " << q.z << " " << q.w;
}

// The formation turns four planes at a time: every lane must be bit for bit the scalar answer,
// or a fleet's poses would depend on which planes happen to share a group.
TEST(FleetMath, LookRotationLanesAreTheScalarAnswerInEveryLane) {
  engine::Random random(11);
  // In float, 1e-20 squared is about 1e-40, below the normal range, and 1e-30 squared is zero, so
  // these two try the horizontal length where it nearly or wholly vanishes.
  std::vector<Vector3> dirs = {{0, 0, 1}, {0, 0, -1}, {1e-20f, 0, -1}, {0, 1, 0}, {0, 0, 0}, {0, -3, 0}, {1e-30f, 1, 0}};
  for (int i = 0; i < 400; ++i) dirs.push_back(random.insideUnitSphere() * random.Range(0.001f, 30.0f));
  while (dirs.size() % 4 != 0) dirs.push_back({1, 2, 3});
  auto bits = [](float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  // The padding above keeps k + j in range: 7 fixed and 400 random directions make 407, filled up
  // to 408.
  for (size_t k = 0; k < dirs.size(); k += 4) {
    FleetMath::Lanes x, y, z;
    for (int j = 0; j < 4; ++j) {
      x[j] = dirs[k + j].x;
      y[j] = dirs[k + j].y;
      z[j] = dirs[k + j].z;
    }
    const FleetMath::LookLanes lanes = FleetMath::LookRotationLanes(x, y, z);
    for (int j = 0; j < 4; ++j) {
      const Vector3 d = dirs[k + j];
      const float flat2 = d.x * d.x + d.z * d.z, len2 = flat2 + d.y * d.y;
      // A lane is special when its direction is zero or its horizontal part is under 1e-5 of its
      // length. (0, -3, 0) gives flat2 0 against len2 9, so it is special; (0, 0, -1) gives 1
      // against 1, so it is not. The zero test stands apart because 0 < 0 is false. For special
      // lanes only the flag is checked, not the rotation.
      const bool special = len2 == 0.0f || flat2 < 1e-10f * len2;
      ASSERT_EQ(lanes.special[j] != 0, special) << d.ToString();
      if (special) continue;
      const Quaternion scalar = FleetMath::LookRotation(d);
      EXPECT_EQ(bits(lanes.x[j]), bits(scalar.x)) << d.ToString();
      EXPECT_EQ(bits(lanes.y[j]), bits(scalar.y)) << d.ToString();
      EXPECT_EQ(bits(lanes.z[j]), bits(scalar.z)) << d.ToString();
      EXPECT_EQ(bits(lanes.w[j]), bits(scalar.w)) << d.ToString();
    }
  }
  const FleetMath::Lanes v{-0.0f, -2.5f, 3.0f, -1e-30f};
  const FleetMath::Lanes a = FleetMath::AbsLanes(v);
  // -0.0f must come out as +0.0f, which only the comparison of bits can tell.
  for (int j = 0; j < 4; ++j) EXPECT_EQ(bits(a[j]), bits(std::fabs(v[j])));
}

TEST(FleetMath, TurnTowardsMatchesRotateTowards) {
  engine::Random random(9);
  // Taken from the same 10 degrees that each TurnTowards call below is given, and worked out once
  // for all 500 turns.
  const float cosHalf = FleetMath::CosHalfAngle(10);
  for (int i = 0; i < 500; ++i) {
    const Quaternion from = random.rotation();
    // Near targets (taken whole) and far ones (a 10-degree step).
    const Quaternion to = i % 2 ? random.rotation() : from * Quaternion::Euler(random.Range(-6.0f, 6.0f), 0, 0);
    const Quaternion mine = FleetMath::TurnTowards(from, to, 10, cosHalf);
    EXPECT_LT(Quaternion::Angle(mine, Quaternion::RotateTowards(from, to, 10)), 0.05f);
  }
}

}  // namespace

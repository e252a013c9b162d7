// The rotation and angle conventions steering relies on (yaw 90 faces +x, Euler read-back in
// [0, 360), signed angles clockwise seen from above), bounded moves, and the matrix inverse and
// projection.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/mathf.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {
namespace {

// Sine and cosine of 45 degrees, the components of a unit vector halfway between two axes.
const float kHalfSqrt2 = std::sqrt(0.5f);

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString();
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString();
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString();
}

// Same rotation, whichever of q and -q represents it.
void ExpectSameRotation(Quaternion a, Quaternion b, float degrees = 1e-2f) {
  EXPECT_LE(Quaternion::Angle(a, b), degrees) << "a " << a.eulerAngles().ToString() << " b "
                                              << b.eulerAngles().ToString();
  // Two axes are needed: a roll about forward leaves forward in place and only shows on up.
  ExpectNear(a * Vector3::forward(), b * Vector3::forward(), 1e-4f);
  ExpectNear(a * Vector3::up(), b * Vector3::up(), 1e-4f);
}

TEST(Quaternion, EulerRotatesForwardByTheLeftHandedConvention) {
  struct Case { Vector3 euler; Vector3 v, expected; };
  // The last row also pins the order. Roll first turns right to up, and yaw then leaves up alone.
  // With yaw first, right would go to back and the roll would not move it.
  const Case cases[] = {
      {{0, 0, 0}, Vector3::forward(), Vector3::forward()},
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},
      {{0, 180, 0}, Vector3::forward(), Vector3::back()},
      {{0, 270, 0}, Vector3::forward(), Vector3::left()},
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
      {{0, 45, 0}, Vector3::forward(), {kHalfSqrt2, 0, kHalfSqrt2}},
      {{0, 90, 0}, Vector3::right(), Vector3::back()},
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // positive pitch looks down
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      // z, then x, then y: pitch tips up onto forward, then yaw turns forward to right.
      {{90, 90, 0}, Vector3::up(), Vector3::right()},
      {{0, 90, 90}, Vector3::right(), Vector3::up()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.euler.ToString() + " * " + c.v.ToString());
    ExpectNear(Quaternion::Euler(c.euler) * c.v, c.expected);
  }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  struct Case { Vector3 in, expected; };
  // Each pitch here lies within 90 degrees of level, counting 350 as -10. Only then does a
  // rotation read back as the angles it was made from, so the components can be compared one by
  // one.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},        {{0, -90, 0}, {0, 270, 0}},   {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},    {{0, 360, 0}, {0, 0, 0}},     {{0, 450, 0}, {0, 90, 0}},
      {{350, 200, 5}, {350, 200, 5}}, {{0, 0, -45}, {0, 0, 315}},  {{45, 135, 225}, {45, 135, 225}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      // Compared as a turn, because 359.9999 and 0 are almost the same angle although they differ
      // by nearly 360 as numbers. The two checks above hold the range itself.
      EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 1e-3f) << e.ToString();
    }
  }
}

TEST(Quaternion, EulerAnglesRebuildTheSameRotationPastTheirRange) {
  // Pitch beyond 90 and gimbal lock read back as other angles of the same rotation.
  for (Vector3 in : {Vector3(100, 0, 0), Vector3(170, 30, 60), Vector3(90, 30, 0),
                     Vector3(-90, 10, 20), Vector3(89, 45, 10)}) {
    SCOPED_TRACE(in.ToString());
    Quaternion q = Quaternion::Euler(in);
    // Rotations are compared instead of angles: a pitch of 100 is the same rotation as pitch 80
    // with yaw and roll both 180. The tolerance is wider because angles near straight up or down
    // are poorly conditioned.
    ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.05f);
  }
}

TEST(Quaternion, LookRotationFacesTheDirection) {
  struct Case { Vector3 forward; float yaw; };
  const Case cases[] = {{Vector3::forward(), 0}, {Vector3::right(), 90}, {Vector3::back(), 180},
                        {Vector3::left(), 270}, {{1, 0, 1}, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forward.ToString());
    Quaternion q = Quaternion::LookRotation(c.forward);
    EXPECT_NEAR(Mathf::DeltaAngle(q.eulerAngles().y, c.yaw), 0.0f, 1e-3f);
    // The input need not have unit length: {1, 0, 1} is compared in normalized form. For these
    // level directions up must stay up, meaning no roll is added.
    ExpectNear(q * Vector3::forward(), c.forward.normalized());
    ExpectNear(q * Vector3::up(), Vector3::up());
  }
  // Looking straight up is parallel to the usual up vector, so a cross product of the two is zero.
  // Only the facing is checked, since the roll is a free choice here.
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
  // A zero vector has no direction and gives the identity, not NaN.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, AngleBetweenRotations) {
  Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), yaw90), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(yaw90, Quaternion::Euler(0, -90, 0)), 180.0f, 1e-3f);
  // Half of 450 degrees is 225, so this quaternion is the negative of the one for yaw 90. The
  // angle must treat q and -q as one rotation and give 0, not 360.
  EXPECT_NEAR(Quaternion::Angle(yaw90, Quaternion::Euler(0, 450, 0)), 0.0f, 1e-3f);
}

TEST(Quaternion, RotateTowardsStepsAndStopsAtTheTarget) {
  Quaternion target = Quaternion::Euler(0, 90, 0);
  Quaternion q = Quaternion::identity();
  // Each result feeds the next call. The fourth step starts at the target and must stay at 90
  // instead of going on to 120.
  for (float expected : {30.0f, 60.0f, 90.0f, 90.0f}) {
    q = Quaternion::RotateTowards(q, target, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), expected, 1e-2f);
  }
  ExpectSameRotation(q, target);
  ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 500.0f), target);
}

TEST(Quaternion, SlerpAndLerpClampT) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  struct Case { float t, yaw; };
  // Slerp and a normalised linear blend agree only at the ends and the middle. At t = 0.25 the
  // blend would give a yaw of about 21.6 instead of 22.5, so one expected value would no longer
  // serve both calls.
  const Case cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 45.0f}, {1.0f, 90.0f}, {2.0f, 90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectSameRotation(Quaternion::Slerp(a, b, c.t), Quaternion::Euler(0, c.yaw, 0));
    ExpectSameRotation(Quaternion::Lerp(a, b, c.t), Quaternion::Euler(0, c.yaw, 0));
  }
  // The short way round: 350 to 10 passes through 0, not 180.
  ExpectSameRotation(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
                     Quaternion::identity());
}

TEST(Vector3, AnglesAreSignedClockwiseSeenFromAbove) {
  struct Case { Vector3 from, to; float angle, signedAngle; };
  // Exactly opposite vectors have a zero cross product and so no sign of their own; the result is
  // +180. A zero vector gives 0 instead of dividing by its length.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right(), 90, 90},
      {Vector3::forward(), Vector3::left(), 90, -90},
      {Vector3::right(), Vector3::forward(), 90, -90},
      {Vector3::forward(), {1, 0, 1}, 45, 45},
      {Vector3::forward(), Vector3::forward(), 0, 0},
      {Vector3::forward(), Vector3::back(), 180, 180},
      {Vector3::forward(), Vector3::zero(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAngle, 1e-3f);
  }
}

TEST(Vector3, RotateTowardsStopsAtTheTarget) {
  Vector3 v = Vector3::forward();
  // The vector version takes radians, while the quaternion version above takes degrees.
  const float step = 30.0f * Mathf::Deg2Rad;
  for (float expected : {30.0f, 60.0f, 90.0f, 90.0f}) {
    // Direction and length move together under separate limits. The length goes 1, 1.5, 2 and then
    // holds, while the angle needs three steps to reach 90.
    v = Vector3::RotateTowards(v, Vector3::right() * 2.0f, step, 0.5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), v), expected, 1e-3f);
  }
  ExpectNear(v, Vector3::right() * 2.0f);
  // Opposite vectors leave the plane of the turn open, so only the angle and length are checked. A
  // length limit of 0 keeps the magnitude at 1.
  Vector3 turned = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), step, 0.0f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), turned), 30.0f, 1e-3f);
  EXPECT_NEAR(turned.magnitude(), 1.0f, 1e-5f);
}

TEST(Vector3, MoveTowardsStopsAtTheTarget) {
  Vector3 target(3, 4, 0);
  // The target is 5 units away along (0.6, 0.8, 0), so 2 units give (1.2, 1.6, 0).
  ExpectNear(Vector3::MoveTowards(Vector3::zero(), target, 2.0f), {1.2f, 1.6f, 0});
  ExpectNear(Vector3::MoveTowards(Vector3::zero(), target, 10.0f), target);
  // The distance is 0 here, so normalising the offset without a check would divide by zero.
  ExpectNear(Vector3::MoveTowards(target, target, 1.0f), target);
}

TEST(Matrix4x4, TrsInverseUndoesTrs) {
  // The scale differs per axis, so an inverse that merely transposed the rotation part would fail.
  Matrix4x4 m = Matrix4x4::TRS({3, -2, 7}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3});
  Matrix4x4 product = m.inverse() * m;
  Matrix4x4 identity = Matrix4x4::identity();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(product.at(row, col), identity.at(row, col), 1e-5f);

  Vector3 p(1, 2, 3);
  // Scale applies first, then rotation, then translation: (1, 2, 3) scaled by (2, 0.5, 3) is (2,
  // 1, 9).
  ExpectNear(m.MultiplyPoint3x4(p), Vector3(3, -2, 7) + Quaternion::Euler(10, 20, 30) * Vector3(2, 1, 9), 1e-4f);
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne) {
  const float fov = 60.0f, aspect = 0.5f, n = 0.3f, f = 100.0f;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  // Half the view's height at depth 1, about 0.577. At depth 10 the upper right corner is
  // therefore about (2.89, 5.77), as aspect is width over height, and it must land on x = y = 1.
  float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);
  struct Case { Vector3 point, ndc; };
  // Points in front have positive z. The corner row takes its expected z from the matrix itself,
  // so that row really tests only x and y.
  const Case cases[] = {
      {{0, 0, n}, {0, 0, -1}},
      {{0, 0, f}, {0, 0, 1}},
      {{halfHeight * aspect * 10, halfHeight * 10, 10}, {1, 1, p.MultiplyPoint({0, 0, 10}).z}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.ToString());
    ExpectNear(p.MultiplyPoint(c.point), c.ndc, 1e-4f);
  }
}

TEST(Mathf, DeltaAngleIsTheShortestSignedTurn) {
  struct Case { float from, to, delta; };
  // A half turn is ambiguous and comes out as +180 from either side, so results lie above -180 and
  // up to 180.
  const Case cases[] = {{0, 90, 90},     {0, 270, -90},  {350, 10, 20}, {10, 350, -20},
                        {0, 180, 180},   {0, -180, 180}, {720, 0, 0},   {-45, 45, 90}};
  for (const Case& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " " << c.to;
}

TEST(Mathf, LerpClampsAndMoveTowardsStops) {
  struct LerpCase { float t, lerp, unclamped; };
  // At t = -1 the unclamped form gives 10 - 10 = 0, while the clamped one stays at 10.
  const LerpCase lerps[] = {{-1, 10, 0}, {0, 10, 10}, {0.25f, 12.5f, 12.5f}, {1, 20, 20}, {2, 20, 30}};
  for (const LerpCase& c : lerps) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, c.t), c.lerp) << c.t;
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, c.t), c.unclamped) << c.t;
  }
  struct MoveCase { float current, target, maxDelta, expected; };
  const MoveCase moves[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}};
  for (const MoveCase& c : moves) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected) << c.current;
  }
  // The short way from 350 to 10 is +20 through 0, so a step of 5 goes up to 355.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // The step covers the remaining 20, so the target comes back as it was given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

}  // namespace
}  // namespace engine

// The formation step's rotation helpers answer what the engine's general ones answer.
#include <gtest/gtest.h>

#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "game/ships/fleet_math.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

TEST(FleetMath, LookRotationMatchesTheEngineForAnyDirection) {
  engine::Random random(5);
  std::vector<Vector3> dirs = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0.3f, 0.2f, -5}, {0, 1, 0}, {0, -2, 0},
                               {0, 0, 0}};
  for (int i = 0; i < 500; ++i) dirs.push_back(random.insideUnitSphere() * random.Range(0.001f, 30.0f));
  for (const Vector3& d : dirs) {
    const Quaternion mine = FleetMath::LookRotation(d);
    EXPECT_LT(Quaternion::Angle(mine, Quaternion::LookRotation(d)), 0.05f) << d.ToString();
    EXPECT_NEAR(Quaternion::Dot(mine, mine), 1.0f, 1e-5f);
  }
}

TEST(FleetMath, TurnTowardsMatchesRotateTowards) {
  engine::Random random(9);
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

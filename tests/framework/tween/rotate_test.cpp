// Rotate and RotaSelf spin their objects by frame time.
#include "framework/tween/rotate.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

namespace {
using RotateTest = skyhull_test::EngineTest;
}  // namespace

// Lets two spinning components run for a fixed number of frames and compares the resulting angles.
// Rotate continues from the object's own orientation: 30 frames are half a second, so 10 + 100 *
// 0.5 = 60 about y, with x left at 30.
TEST_F(RotateTest, RotateTurnsAHundredDegreesASecondAboutTheVertical) {
  engine::SceneObject* o = scene().CreateObject("spinner");
  o->transform().eulerAngles({30, 10, 0});
  auto* rotate = o->AddComponent<Rotate>();
  engine.RunFrames(30);
  EXPECT_NEAR(rotate->angle.y, 60.0f, 1e-3f);
  EXPECT_NEAR(o->transform().eulerAngles().y, 60.0f, 1e-2f);
  EXPECT_NEAR(o->transform().eulerAngles().x, 30.0f, 1e-2f);
}

TEST_F(RotateTest, RotaSelfTurnsAboutItsOwnAxes) {
  engine::SceneObject* o = scene().CreateObject("spinner");
  o->transform().localEulerAngles({90, 0, 0});
  auto* spin = o->AddComponent<RotaSelf>();
  EXPECT_FLOAT_EQ(spin->speed, 360.0f);
  // Scales the speed for each axis: 360 * 0.25 = 90 degrees a second.
  spin->direction = {0, 0, 0.25f};
  engine.RunFrames(60);  // a quarter turn about its own z
  // The spin stands on the right of the product, so it turns about the axis already tilted by the
  // first rotation.
  EXPECT_TRUE(o->transform().localRotation() ==
              engine::Quaternion::Euler(90, 0, 0) * engine::Quaternion::Euler(0, 0, 90));
}

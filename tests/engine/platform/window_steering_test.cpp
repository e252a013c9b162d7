// StickSteering: the controller stick raising the on-screen joystick's press, heading and
// release notices, with the joystick's heading convention.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/input.h"

using engine::Input;
using engine::StickSteering;
using engine::Vector2;

TEST(StickSteering, HeadingIsClockwiseFromUp) {
  struct Case {
    Vector2 stick;
    float degrees;
  };
  const Case cases[] = {{{0, 1}, 0}, {{1, 0}, 90}, {{0, -1}, 180}, {{-1, 0}, 270}, {{1, 1}, 45}, {{-1, 1}, 315}, {{0, 0}, 0}};
  for (const Case& c : cases) EXPECT_NEAR(StickSteering::Heading(c.stick), c.degrees, 1e-3f) << c.stick.x << "," << c.stick.y;
}

TEST(StickSteering, PressHeadingAndReleaseFollowTheStick) {
  Input input;
  StickSteering steering;
  std::vector<bool> begins;
  std::vector<float> angles;
  steering.onBegin = [&](bool pressed) { begins.push_back(pressed); };
  steering.onAngle = [&](float angle) { angles.push_back(angle); };

  steering.Update(input);  // at rest: nothing
  input.SetStick({1, 0});
  steering.Update(input);
  steering.Update(input);  // held still: no repeat
  input.SetStick({0.999f, 0.001f});
  steering.Update(input);  // a tremble inside the resolution: no repeat
  input.SetStick({0, -1});
  steering.Update(input);
  input.SetStick({0.05f, 0});  // inside the dead zone reads as rest
  steering.Update(input);

  EXPECT_EQ(begins, (std::vector<bool>{true, false}));
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0], 90, 1e-3f);
  EXPECT_NEAR(angles[1], 180, 1e-3f);
  EXPECT_FALSE(steering.pressed());
}

// Haptics: counting headless, the settings switch, and the rumble that reaches a controller.
#include "engine/platform/haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/app_events.h"
#include "engine/platform/input.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/virtual_controller.h"

namespace engine {
namespace {

// Exercises Haptics first with no controller, where an impact only raises a counter, and then
// through a virtual pad. The pad becomes usable once SdlPlatform has pumped its events, and its
// recorded rumbles show what was sent.
TEST(Haptics, HeadlessImpactsOnlyCount) {
  Haptics haptics;
  EXPECT_FALSE(haptics.available());
  haptics.LightImpact();
  haptics.LightImpact();
  EXPECT_EQ(haptics.impactCount(), 2);
}

TEST(Haptics, DisabledImpactsDoNotCount) {
  Haptics haptics;
  haptics.SetEnabled(false);
  haptics.LightImpact();
  EXPECT_EQ(haptics.impactCount(), 0);
  haptics.SetEnabled(true);
  haptics.LightImpact();
  EXPECT_EQ(haptics.impactCount(), 1);
}

TEST(Haptics, LightImpactRumblesTheOpenedController) {
  SdlPlatform platform;
  ASSERT_TRUE(platform.Init(false));
  test::VirtualController pad;
  // A system without virtual joystick support skips the test and does not fail it.
  if (!pad.attached()) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
  Haptics haptics;
  EXPECT_FALSE(haptics.available());  // attached, but the pump has not opened it yet

  Input input;
  AppEvents events;
  platform.PumpEvents(input, events, 800);
  ASSERT_TRUE(haptics.available());
  haptics.LightImpact();
  ASSERT_EQ(pad.rumbles.size(), 1u);
  // The cast truncates: 0.25 * 65535 is 16383.75, so both motors are expected at 16383.
  const auto quarter = static_cast<Uint16>(0.25f * 0xFFFF);
  EXPECT_EQ(pad.rumbles[0], std::make_pair(quarter, quarter));

  haptics.SetEnabled(false);
  haptics.LightImpact();
  // Both numbers still stand at 1, so a disabled impact neither rumbles nor counts.
  EXPECT_EQ(pad.rumbles.size(), 1u);
  EXPECT_EQ(haptics.impactCount(), 1);

  pad.Detach();
  platform.PumpEvents(input, events, 800);
  EXPECT_FALSE(haptics.available());
}

}  // namespace
}  // namespace engine

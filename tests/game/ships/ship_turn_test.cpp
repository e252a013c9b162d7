// Steering: the turn factors of the player and the bots, the turn, the bank, and the joystick.
#include "engine/core/quaternion.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/ships/bot_turn.h"
#include "game/ships/player_turn.h"
#include "game/ships/ship_fixture.h"

using engine::Quaternion;
using engine::Vector3;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using skyhull_test::ShipTestHost;

namespace {

using ShipTurnTest = skyhull_test::ShipWorldTest;

SkyhullMoveCfg Move(float factor) {
  SkyhullMoveCfg m;
  m.speed = 5;
  m.turnSpeedFactor = factor;
  m.maxTiltAngle = 30;
  m.turnSpeed = 2.5f;
  m.chaseSpeed = 7;
  return m;
}

TEST_F(ShipTurnTest, PlayerFactorTurnsTheShortWayAndEasesIn) {
  struct Case {
    float yaw, wanted, factor, expected;
  };
  // The signed shortest angle is divided by ten times the factor and clamped to the range -1 to 1.
  // From 350 to 10 is +20 across zero, so factor 3 gives 20 / 30; from 100 to 95 with factor 1
  // gives -5 / 10.
  const Case cases[] = {
      {350, 10, 3, 20.0f / 30.0f}, {10, 350, 3, -20.0f / 30.0f}, {0, 90, 3, 1}, {90, 0, 3, -1},
      {200, 200, 3, 0},             {0, 360, 3, 0},                {100, 115, 1, 1}, {100, 95, 1, -0.5f},
  };
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  ASSERT_NE(host, nullptr);
  PlayerTurn turn(host, Move(1));
  for (const Case& c : cases) {
    turn.Angle = c.wanted;
    EXPECT_NEAR(turn.GetTurnFactorForInput(c.yaw, c.factor), c.expected, 1e-5f) << c.yaw << " to " << c.wanted;
  }
}

TEST_F(ShipTurnTest, BotFactorFacesItsTarget) {
  struct Case {
    float yaw;
    Vector3 target;
    float expected;
  };
  // The host stands at (0, 0, 5), so (20, 0, 5) lies at heading 90 and (0, 0, 25) at heading 0. A
  // quarter turn against a full-turn threshold of 30 degrees saturates at 1 or -1.
  const Case cases[] = {
      {90, {20, 0, 5}, 0},      // straight ahead: no turn
      {0, {0, 0, 25}, 0},       // ahead along world forward (heading 360)
      {0, {20, 0, 5}, 1},       // to the right
      {90, {0, 0, 25}, -1},     // to the left
  };
  ShipTestHost* host = SpawnHost({0, 0, 5}, 0, 0);
  ASSERT_NE(host, nullptr);
  BotTurn turn(host, Move(3));
  for (const Case& c : cases) {
    turn.GotoTarget(c.target);
    EXPECT_NEAR(turn.GetTurnFactorForInput(c.yaw, 3), c.expected, 1e-3f) << c.yaw;
  }
  turn.Close();
  EXPECT_EQ(turn.GetTurnFactorForInput(0, 3), 0.0f);
}

TEST_F(ShipTurnTest, TurnsPerStepAndBanksFullyWhileTurningHard) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  ASSERT_NE(host, nullptr);
  PlayerTurn turn(host, Move(3));
  turn.Angle = 90;
  // A target 90 degrees away saturates the turn factor at 1, so one update turns the ship by the
  // whole turnSpeed of 2.5 degrees.
  turn.OnUpdateTurn();
  EXPECT_NEAR(host->transform().eulerAngles().y, 2.5f, 1e-3f);
  // The wanted heading is moved 90 degrees ahead of the ship on each pass. With a fixed heading
  // the ship would arrive, the factor would fall and the bank would level out again.
  for (int i = 0; i < 200; ++i) {
    turn.Angle = host->transform().eulerAngles().y + 90;
    turn.OnUpdateTurn();
  }
  // Right turns roll the model holder to -maxTiltAngle about its forward axis.
  EXPECT_TRUE(Quaternion::Angle(host->ModelHolder()->localRotation(), Quaternion::Euler(0, 0, -30)) < 0.5f);
  // Asking for the heading the ship already has gives a factor of 0, which lets the roll ease back
  // to level.
  for (int i = 0; i < 200; ++i) {
    turn.Angle = host->transform().eulerAngles().y;
    turn.OnUpdateTurn();
  }
  EXPECT_TRUE(Quaternion::Angle(host->ModelHolder()->localRotation(), Quaternion::identity()) < 0.5f);
}

TEST_F(ShipTurnTest, JoystickSetsTheHeadingAndLiftingTheFingerHoldsTheCurrentOne) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 40, 0);
  ASSERT_NE(host, nullptr);
  PlayerTurn turn(host, Move(3));
  // The constructor takes over the ship's spawn yaw as the wanted heading, so a new ship flies
  // straight on.
  EXPECT_NEAR(turn.Angle, 40, 1e-3f);
  EventDispatch::Dispatch<float>(EventConst::UpdateJoySticksAngel, 270.0f);
  EXPECT_FLOAT_EQ(turn.Angle, 270);
  EventDispatch::Dispatch<bool>(EventConst::UpdateJoySticksBegin, true);
  EXPECT_FLOAT_EQ(turn.Angle, 270);
  // Lifting the finger replaces the stored 270 with the ship's present yaw. No update has run, so
  // that is still the spawn yaw of 40.
  EventDispatch::Dispatch<bool>(EventConst::UpdateJoySticksBegin, false);
  EXPECT_NEAR(turn.Angle, 40, 1e-3f);
  // After Close the joystick event no longer reaches this object, so the 10 sent next leaves the
  // heading at 40.
  turn.Close();
  EventDispatch::Dispatch<float>(EventConst::UpdateJoySticksAngel, 10.0f);
  EXPECT_NEAR(turn.Angle, 40, 1e-3f);
}

}  // namespace

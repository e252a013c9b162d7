// Autopilot: the joystick events it raises on the bus, its policy on a staged arena, and a
// seeded headless match that it plays the same way twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/ai/autopilot.h"
#include "game/ai/bot_arena.h"
#include "game/flow/headless_screens.h"

using engine::Vector3;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace skyhull_test {
namespace {

// The joystick events of the bus, in order: "press", "release" or the angle.
class JoystickRecorder {
 public:
  JoystickRecorder() {
    EventDispatch::RegisterReceiver<bool>(EventConst::UpdateJoySticksBegin, begin_);
    EventDispatch::RegisterReceiver<float>(EventConst::UpdateJoySticksAngel, angle_);
  }
  ~JoystickRecorder() {
    EventDispatch::UnRegisterReceiver<bool>(EventConst::UpdateJoySticksBegin, begin_);
    EventDispatch::UnRegisterReceiver<float>(EventConst::UpdateJoySticksAngel, angle_);
  }
  // Takes what was recorded so far.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  static std::string Angle(float a) { return std::to_string(static_cast<int>(std::lround(a))); }

  std::vector<std::string> events;
  std::vector<float> angles;

 private:
  EventDispatchSync::Action<bool> begin_{[this](bool pressed) { events.push_back(pressed ? "press" : "release"); }};
  EventDispatchSync::Action<float> angle_{[this](float a) {
    events.push_back(Angle(a));
    angles.push_back(a);
  }};
};

TEST(Autopilot, JoystickAngleReadsAsTheJoystickDoes) {
  struct Case {
    Vector3 to;
    float angle;
  } cases[] = {
      {Vector3(1, 0, 0), 90}, {Vector3(0, 0, -1), 180}, {Vector3(-1, 0, 0), 270},
      {Vector3(0, 0, 1), 360}, {Vector3(1, 0, 1), 45},  {Vector3(-1, 0, 1), 315},
      {Vector3(0, 5, 0), 360},  // straight above: no direction on the ground
  };
  for (const Case& c : cases) EXPECT_NEAR(Autopilot::JoystickAngle(Vector3(0, 0, 0), c.to), c.angle, 1e-3f);
  EXPECT_NEAR(Autopilot::JoystickAngle(Vector3(4, 0, 4), Vector3(5, 0, 4)), 90, 1e-3f);
}

class AutopilotTest : public BotArena {
 protected:
  void SetUp() override {
    BotArena::SetUp();
    if (HasFatalFailure()) return;
    Place(*player(), Vector3(0, 0, 0), 0);
    player()->status = SkyhullStatus::Alive;
    // It steers but stays put, so the headings to the staged points stay exact.
    player()->cfg.moveStructs.speed = 0;
    player()->cfg.moveStructs.chaseSpeed = 0;
    pilot = scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
  }
  Autopilot* pilot = nullptr;
  JoystickRecorder recorder;
};

TEST_F(AutopilotTest, HeadsForNearestFreeFoodAndLetsGoWhenThereIsNone) {
  PlaceFood(Vector3(10, 0.3f, 0));
  PlaceFood(Vector3(0, 0.3f, -20));
  PlaceFood(Vector3(0, 0.3f, 3))->foodStatus = FoodBase::FoodStatus::OnEating;  // someone else's
  engine.Step();
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"press", "90"}));
  engine.Step();  // the heading has hardly moved: the finger holds still
  EXPECT_EQ(recorder.Take(), std::vector<std::string>{});
  factory()->FoodFactory.ClearAll();
  engine.Step();
  EXPECT_EQ(recorder.Take(), std::vector<std::string>{"release"});
  EXPECT_FALSE(pilot->pressed());
}

TEST_F(AutopilotTest, TurnsAwayFromTheNearestBiggerFleetAhead) {
  PlaceFood(Vector3(0, 0.3f, 10));
  SkyhullAI* small = SpawnBot(Vector3(0, 0, 5), 0, 2);
  SkyhullAI* behind = SpawnBot(Vector3(0, 0, -5), 0, 10);
  engine.Step();
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"press", "360"}));  // only smaller or behind
  SkyhullAI* big = SpawnBot(Vector3(3, 0, 6), 0, 10);
  engine.Step();
  const std::vector<std::string> events = recorder.Take();
  ASSERT_EQ(events.size(), 1u);
  // Straight away from the big fleet: from (3, 6) back through the player's position.
  EXPECT_NEAR(recorder.angles.back(), Autopilot::JoystickAngle(big->transform().position(), player()->transform().position()), 1.0f);
  (void)small;
  (void)behind;
}

TEST_F(AutopilotTest, TurnsBackFromTheEdge) {
  Place(*player(), Vector3(48, 0, 0), 90);  // heading out
  PlaceFood(Vector3(49, 0.3f, 10));
  engine.Step();
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"press", "270"}));
}

TEST_F(AutopilotTest, RaisesNothingOutsidePlayAndReleasesWhenPlayEnds) {
  PlaceFood(Vector3(10, 0.3f, 0));
  main->GameStatus(GS::Hall);
  engine.RunFrames(3);
  EXPECT_TRUE(recorder.Take().empty());
  main->GameStatus(GS::Play);
  engine.Step();
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"press", "90"}));
  main->GameStatus(GS::OverLoading);
  engine.Step();
  EXPECT_EQ(recorder.Take(), std::vector<std::string>{"release"});
}

// A seeded headless match through the real flow, the autopilot at the stick; its events and
// the player's fleet after `seconds` of play.
struct Played {
  std::vector<std::string> events;
  int32_t children = 0;
};
Played PlaySeeded(uint64_t seed, float seconds) {
  engine::EngineOptions options = HeadlessOptions();
  options.seed = seed;
  engine::Engine engine(options);
  Played out;
  {
    GameTables tables;
    std::string error;
    EXPECT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
    RegisterGameTemplates(engine.assets());
    HeadlessScreens::Options screens;
    screens.hallSeconds = 0.1f;
    BuildGameScene(engine, tables, std::make_unique<HeadlessScreens>(screens));
    engine.scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
    JoystickRecorder recorder;
    engine.RunFrames(static_cast<int64_t>((seconds + 3.0f) * 60));
    out.events = recorder.events;
    if (FactoryMgr* f = FactoryMgr::Current(); f && !f->skyhullPoolList.empty())
      if (SkyhullBase* p = f->skyhullPoolList[0].Get()) out.children = p->childAirPlaneCount();
    engine.scene().Clear();
    engine.Step();
  }
  return out;
}

TEST(Autopilot, SameSeedPlaysTheSameMatch) {
  const Played a = PlaySeeded(7, 20.0f);
  const Played b = PlaySeeded(7, 20.0f);
  ASSERT_GT(a.events.size(), 2u);
  EXPECT_EQ(a.events.front(), "press");
  EXPECT_EQ(a.events, b.events);
  EXPECT_EQ(a.children, b.children);
  EXPECT_GT(a.children, 4);  // it found food
}

}  // namespace
}  // namespace skyhull_test

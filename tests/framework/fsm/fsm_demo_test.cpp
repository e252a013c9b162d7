// FSMDemo: its machine starts in the started state, and the space key pauses and resumes it,
// each switch logging the leave and enter lines.
#include "framework/fsm/fsm_demo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/debuggui/debug_overlay.h"
#include "engine/platform/input.h"
#include "framework/fsm/parameter_manager.h"
#include "framework/fsm/state_update.h"
#include "support/engine_fixture.h"

using namespace OrvBasic::FSM;
using skyhull_test::EngineTest;
using skyhull_test::LogCapture;

namespace {

class FSMDemoTest : public EngineTest {
 protected:
  void SetUp() override {
    // The pump has to exist before the demo, because the demo starts its machine when it is
    // enabled, and a machine started without a pump is never updated.
    scene().CreateObject("StateUpdate")->AddComponent<StateUpdate>();
    demo = scene().CreateObject("FSMDemo")->AddComponent<FSMDemo>();
  }
  // The key change is only queued; a test has to call Step before the demo can see it.
  void Space(bool down) {
    engine.QueueInput([down](engine::Input& in) { in.SetKey(engine::Key::Space, down); });
  }
  // Gives "none" when the machine or its current state is missing, so a failed setup shows as a
  // plain mismatch instead of a null access.
  std::string Current() const {
    StatePtr s = demo->machine() ? demo->machine()->Current() : nullptr;
    return s ? s->StateName() : "none";
  }

  FSMDemo* demo = nullptr;
};

TEST_F(FSMDemoTest, BuildsOnFirstEnableInStartedState) {
  ASSERT_NE(demo->machine(), nullptr);
  EXPECT_EQ(demo->machine()->StateName(), "状态机");
  EXPECT_EQ(Current(), "启动状态");
  // GetBool returns an optional, so a parameter that was never added fails this check just as
  // false would.
  EXPECT_EQ(ParameterManager::Instance().GetBool(FSMDemo::kParameter), true);
  // The capture starts after SetUp has already entered the started state, so only the update line
  // is expected.
  LogCapture log(engine::LogLevel::Info);
  engine.Step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"在游戏开始状态中更新"}));
}

TEST_F(FSMDemoTest, SpaceHeldPausesAndReleasedStartsAgain) {
  engine.Step();
  struct Case {
    bool spaceDown;
    const char* state;
    std::vector<std::string> lines;
  };
  // The third line of each case still names the old state: the switch happens first in the frame,
  // and the state just left gets one last update. The new state's update line would come with the
  // following Step.
  const std::vector<Case> cases = {
      {true, "暂停状态", {"离开游戏开始状态", "进入游戏暂停状态", "在游戏开始状态中更新"}},
      {false, "启动状态", {"离开游戏暂停状态", "进入游戏开始状态", "在游戏暂停状态中更新"}},
  };
  for (const Case& c : cases) {
    Space(c.spaceDown);
    // Created anew in each round, so lines from the previous case do not carry over.
    LogCapture log(engine::LogLevel::Info);
    engine.Step();
    EXPECT_EQ(Current(), c.state);
    EXPECT_EQ(log.lines, c.lines);
    // Held (or left up): no further switch.
    engine.Step();
    EXPECT_EQ(Current(), c.state);
  }
}

TEST_F(FSMDemoTest, ReenableDoesNotBuildAgain) {
  // Disabling and enabling runs the enable path a second time; the unchanged pointer shows that
  // the existing machine is kept.
  StateMachine* first = demo->machine();
  demo->enabled(false);
  demo->enabled(true);
  EXPECT_EQ(demo->machine(), first);
}

TEST_F(FSMDemoTest, RegistersOverlayPanelForItsLife) {
  const size_t withDemo = engine.overlay().panelCount();
  scene().Destroy(&demo->gameObject());
  // The panel goes when the demo does, and the destroyed object lives until this Step ends.
  engine.Step();
  EXPECT_EQ(engine.overlay().panelCount(), withDemo - 1);
}

}  // namespace

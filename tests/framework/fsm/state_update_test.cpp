// StateUpdate: the pump runs once per frame after every frame update at -1, at a set interval
// of game time otherwise, rereads the interval before each wait, and survives deactivation.
#include "framework/fsm/state_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using OrvBasic::FSM::StateEmptyEventHandle;
using OrvBasic::FSM::StateUpdate;
using skyhull_test::EngineTest;

namespace {

// Journals its Update and LateUpdate, so the pump's place in the frame shows.
struct FrameWitness : engine::Component {
  std::vector<std::string>* journal = nullptr;
  void Update() override { journal->push_back("update"); }
  void LateUpdate() override { journal->push_back("late"); }
};

class StateUpdateTest : public EngineTest {
 protected:
  void SetUp() override {
    pump = scene().CreateObject("StateUpdate")->AddComponent<StateUpdate>();
    pump->updateEvent() += StateEmptyEventHandle([this] {
      journal.push_back("pump");
      pumpFrames.push_back(engine.clock().frameCount());
    });
  }

  StateUpdate* pump = nullptr;
  std::vector<std::string> journal;
  std::vector<int64_t> pumpFrames;
};

TEST_F(StateUpdateTest, InstanceIsTheComponent) { EXPECT_EQ(StateUpdate::Instance(), pump); }

TEST_F(StateUpdateTest, PumpsOncePerFrameAfterAllFrameUpdates) {
  // Made after the pump, so its updates come later in creation order.
  scene().CreateObject("witness")->AddComponent<FrameWitness>()->journal = &journal;
  engine.RunFrames(3);
  const std::vector<std::string> frame = {"update", "late", "pump"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(journal, expected);
}

TEST_F(StateUpdateTest, IntervalCountsGameTimeAndIsRereadBeforeEachWait) {
  // Binary-exact times: a frame of 0.125 s and an interval of 0.5 s pump every fourth frame.
  pump->stateDeltaTime(0.5f);
  engine.Step(0.125);  // the pump started in this frame waits from here
  for (int i = 0; i < 8; ++i) engine.Step(0.125);
  EXPECT_EQ(pumpFrames.size(), 2u);
  ASSERT_GE(pumpFrames.size(), 2u);
  EXPECT_EQ(pumpFrames[1] - pumpFrames[0], 4);

  // The wait already under way ends first (within four frames); from then on every frame
  // pumps once, at its end.
  pump->stateDeltaTime(-1);
  for (int i = 0; i < 4; ++i) engine.Step(0.125);
  pumpFrames.clear();
  for (int i = 0; i < 4; ++i) engine.Step(0.125);
  const int64_t now = engine.clock().frameCount();
  EXPECT_EQ(pumpFrames, (std::vector<int64_t>{now - 3, now - 2, now - 1, now}));
}

TEST_F(StateUpdateTest, IntervalFollowsTimeScale) {
  pump->stateDeltaTime(0.5f);
  engine.clock().timeScale(0.5f);
  for (int i = 0; i < 17; ++i) engine.Step(0.125);
  EXPECT_EQ(pumpFrames.size(), 2u) << "0.5 s of game time takes eight frames at half speed";
}

TEST_F(StateUpdateTest, PumpsAgainAfterReactivation) {
  engine.Step();
  pump->gameObject().SetActive(false);
  engine.RunFrames(2);
  pumpFrames.clear();
  pump->gameObject().SetActive(true);
  engine.RunFrames(3);
  EXPECT_EQ(pumpFrames.size(), 3u);
}

TEST_F(StateUpdateTest, CopyKeepsIntervalButNotSubscribers) {
  pump->stateDeltaTime(2.0f);
  StateUpdate copy(*pump);
  EXPECT_EQ(copy.stateDeltaTime(), 2.0f);
  EXPECT_FALSE(copy.updateEvent());
}

}  // namespace

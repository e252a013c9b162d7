// TFTool: steps in the order they were added, OnOver once after the last, and the driven
// transform going away.
#include "framework/tween/tf_tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

namespace {

// Moves the transform one unit along x per handle, for `handles` handles.
class StepData : public TFTool::TransformData {
 public:
  // The log is borrowed, so the vector must outlive every step that writes to it.
  StepData(std::string name, int handles, std::vector<std::string>* log) : name_(std::move(name)), left_(handles), log_(log) {}
  void Init(engine::Transform& tf) override { log_->push_back(name_ + " init"); }
  bool Handle(engine::Transform& tf) override {
    tf.localPosition(tf.localPosition() + engine::Vector3(1, 0, 0));
    log_->push_back(name_ + " handle");
    // True asks for another handle and false ends the step. The count falls after the work, so a
    // step made with 2 handles answers true, then false, and even one made with 0 runs once.
    return --left_ > 0;
  }

 private:
  std::string name_;
  int left_;
  std::vector<std::string>* log_;
};

class CountingGroup : public TFTool::TransformGroup {
 public:
  using TransformGroup::TransformGroup;
  void OnOver() override { ++overs; }
  int overs = 0;
};

class TFToolTest : public skyhull_test::EngineTest {
 protected:
  std::shared_ptr<TFTool::TransformState> Step(int id, std::string name, int handles) {
    // The id given here does not last: adding the state to a group numbers it by position.
    auto state = std::make_shared<TFTool::TransformState>(id);
    state->SetData(std::make_shared<StepData>(std::move(name), handles, &log));
    return state;
  }
  engine::Transform& tf = scene().CreateObject("coin")->transform();
  std::vector<std::string> log;
};

}  // namespace

TEST_F(TFToolTest, StepsRunInTheOrderAddedThenOverOnce) {
  CountingGroup group(&tf);
  // Built with clashing ids: the order of adding decides.
  group.AddState(Step(7, "a", 1));
  group.AddState(Step(0, "b", 2));
  group.AddState(Step(0, "c", 1));
  EXPECT_EQ(group.itemCount, 3);
  EXPECT_EQ(group.cur, -1);
  group.OnUpdate();  // nothing before the first step
  EXPECT_TRUE(log.empty());
  group.GoNext();
  // The steps need 1 + 2 + 1 = 4 updates; the other six show that nothing runs again and OnOver is
  // not repeated.
  for (int i = 0; i < 10; ++i) group.OnUpdate();
  EXPECT_EQ(log, (std::vector<std::string>{"a init", "a handle", "b init", "b handle", "b handle", "c init",
                                           "c handle"}));
  EXPECT_EQ(group.overs, 1);
  // One past the last index, which marks the group as finished.
  EXPECT_EQ(group.cur, 3);
  EXPECT_FLOAT_EQ(tf.localPosition().x, 4.0f);
  // The third step was built with id 0 and now has 2, its place in the group.
  EXPECT_EQ(group.m_SM.StateId(), 2);
}

TEST_F(TFToolTest, NothingRunsOnceTheTransformIsGone) {
  CountingGroup group(&tf);
  group.AddState(Step(0, "a", 5));
  group.GoNext();
  group.OnUpdate();
  // From here on tf refers to a destroyed transform, so the test looks only at the log and the
  // group.
  scene().Destroy(&tf.gameObject());
  engine.Step();
  group.OnUpdate();
  // Four handles were left, and any of them would have added a line.
  EXPECT_EQ(log, (std::vector<std::string>{"a init", "a handle"}));
  EXPECT_EQ(group.overs, 0);
}

TEST_F(TFToolTest, GroupWithoutStepsIsOverAtOnce) {
  CountingGroup group(&tf);
  group.GoNext();
  EXPECT_EQ(group.overs, 1);
  // Moving on from -1 gives 0, which already equals the number of steps, so the group ends without
  // an update.
  EXPECT_EQ(group.cur, 0);
}

// ParameterManager: values, the warning of every fault, and a fresh table per engine run.
#include "framework/fsm/parameter_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using OrvBasic::FSM::ParameterManager;
using skyhull_test::EngineTest;
using skyhull_test::LogCapture;

namespace {

// Each test gets its own fixture, and the EngineTest base is constructed before this reference is
// bound. The tests share the names they add only within one engine run, so none of them has to
// clean up the table for the next.
class ParameterManagerTest : public EngineTest {
 protected:
  ParameterManager& params = ParameterManager::Instance();
};

TEST_F(ParameterManagerTest, AddSetGetRemove) {
  LogCapture log;
  params.AddInt("hp", 3);
  params.AddBool("on", false);
  params.SetInt("hp", 9);
  params.SetBool("on", true);
  EXPECT_EQ(params.GetInt("hp"), 9);
  EXPECT_EQ(params.GetBool("on"), true);
  params.RemoveInt("hp");
  params.RemoveBool("on");
  // The log is checked before the two lookups below, because a lookup of a removed name warns as
  // well.
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(params.GetInt("hp"), std::nullopt);
  EXPECT_EQ(params.GetBool("on"), std::nullopt);
}

TEST_F(ParameterManagerTest, EveryFaultWarnsAndChangesNothing) {
  params.AddInt("n", 1);
  params.AddBool("b", true);
  struct Case {
    std::function<void()> call;
    const char* warning;
  };
  // The rows run in order against one table holding only n and b; x is missing in every row that
  // uses it.
  const std::vector<Case> cases = {
      {[&] { params.AddInt("n", 5); }, "已包含名称为n的int参数,无法添加"},
      {[&] { params.AddBool("b", false); }, "已包含名称为b的bool参数,无法添加"},
      {[&] { EXPECT_EQ(params.GetInt("x"), std::nullopt); }, "没有名称为x的int参数,返回null"},
      {[&] { EXPECT_EQ(params.GetBool("x"), std::nullopt); }, "没有名称为x的bool参数,返回null"},
      {[&] { params.SetInt("x", 2); }, "没有名称为x的int参数,请先添加"},
      {[&] { params.SetBool("x", true); }, "没有名称为x的bool参数,请先添加"},
      {[&] { params.RemoveInt("x"); }, "没有名称为x的int参数,无法移除"},
      {[&] { params.RemoveBool("x"); }, "没有名称为x的bool参数,无法移除"},
      {[&] { params.RemoveInt(""); }, "参数名称不能为空"},
      {[&] { params.RemoveBool(""); }, "参数名称不能为空"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    c.call();
    // Comparing the whole list demands exactly one line, so a second warning from the same call
    // would fail too.
    EXPECT_EQ(log.lines, (std::vector<std::string>{c.warning}));
  }
  LogCapture quiet(engine::LogLevel::Error);
  EXPECT_EQ(params.GetInt("n"), 1);
  EXPECT_EQ(params.GetBool("b"), true);
  EXPECT_EQ(params.GetInt("x"), std::nullopt) << "a set on a missing name does not create it";
}

// A plain TEST, since it makes its own engines. The inner scope ends the first before the second
// starts, and Instance() is asked again each time instead of keeping a reference across the two
// runs.
TEST(ParameterManager, EachEngineRunStartsEmpty) {
  {
    engine::Engine first(skyhull_test::HeadlessOptions());
    ParameterManager::Instance().AddInt("carried", 1);
    EXPECT_EQ(ParameterManager::Instance().GetInt("carried"), 1);
  }
  engine::Engine second(skyhull_test::HeadlessOptions());
  LogCapture log;
  EXPECT_EQ(ParameterManager::Instance().GetInt("carried"), std::nullopt);
}

}  // namespace

// Logic blocks: switching blocks by name, the parameter handed to the block entered, and the
// cache centre of the block left being released.
#include "services/config/logic_block.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::CacheAsset;
using OrvBasic::Common::CacheCenter;
using OrvBasic::Common::LogicBlockBase;
using OrvBasic::Common::LogicBlockMgr;

// Writes each enter and end to a log shared by all blocks of a test, so the order across blocks
// can be compared as one list. The block keeps only a reference to that log, which therefore has
// to outlive it. Tests reach the blocks through the static LogicBlockMgr, which calls these
// overrides on Goto and OnUpdate.
class RecordingBlock : public LogicBlockBase {
 public:
  RecordingBlock(std::string name, std::vector<std::string>& log) : LogicBlockBase(name), log_(log) {}

  void OnEnter() override {
    // The parameter has to be read here, since Goto clears it once the block is entered. The cast
    // throws for a value of another type, so tests pass a std::string and not a bare literal.
    const std::any& p = LogicBlockMgr::Parameter();
    log_.push_back("enter " + Id() + (p.has_value() ? " " + std::any_cast<std::string>(p) : ""));
  }
  void OnUpdate() override {
    ++updates;
    // Passing on to the base keeps its update work going; counting alone would replace it.
    LogicBlockBase::OnUpdate();
  }
  void OnEnd() override {
    log_.push_back("end " + Id());
    LogicBlockBase::OnEnd();
  }
  int updates = 0;

 private:
  std::vector<std::string>& log_;
};

class LogicBlockMgrTest : public skyhull_test::EngineTest {
 protected:
  LogicBlockMgrTest() {
    // The manager's state is static, so it is reset before and after each test; a block left over
    // under the same name would make AddState refuse the new one.
    LogicBlockMgr::Reset();
    engine.assets().Register("Test/A", [](engine::Scene& s, engine::Transform* parent) { return s.CreateObject("A", parent); });
    hall = std::make_shared<RecordingBlock>("Hall", log);
    play = std::make_shared<RecordingBlock>("Play", log);
    LogicBlockMgr::AddState(hall);
    LogicBlockMgr::AddState(play);
  }
  ~LogicBlockMgrTest() override { LogicBlockMgr::Reset(); }

  // The centre is started before it is handed over, but its item arrives only with a later update.
  // Moving the pointer makes hall the owner.
  void GiveHallACache() {
    auto cc = std::make_unique<CacheCenter>();
    cc->AddReadyCache(std::make_unique<CacheAsset>("a", "Test/A", &engine.assets()));
    cc->StartDown();
    hall->cc(std::move(cc));
  }

  // Declared before the blocks so that it is destroyed after them, as they refer to it.
  std::vector<std::string> log;
  std::shared_ptr<RecordingBlock> hall, play;
};

// The log shows the order: the old block ends before the new one enters. Play is entered without a
// parameter because the one meant for Hall was used up.
TEST_F(LogicBlockMgrTest, GotoEntersTheBlockWithTheParameterThenClearsIt) {
  LogicBlockMgr::Parameter(std::string("map 3"));
  EXPECT_EQ(LogicBlockMgr::Goto("Hall"), hall.get());
  EXPECT_EQ(LogicBlockMgr::CurBlock(), hall.get());
  EXPECT_FALSE(LogicBlockMgr::Parameter().has_value());
  LogicBlockMgr::Goto("Play");
  EXPECT_EQ(log, (std::vector<std::string>{"enter Hall map 3", "end Hall", "enter Play"}));
}

// Going to the current block neither ends nor enters it, so the parameter is not used up and waits
// for the next real switch.
TEST_F(LogicBlockMgrTest, GotoTheCurrentBlockChangesNothing) {
  LogicBlockMgr::Goto("Hall");
  LogicBlockMgr::Parameter(std::string("kept"));
  EXPECT_EQ(LogicBlockMgr::Goto("Hall"), hall.get());
  EXPECT_EQ(log, std::vector<std::string>{"enter Hall"});
  EXPECT_TRUE(LogicBlockMgr::Parameter().has_value());
}

// The return value is the block that is current afterwards, so a non-null result does not prove
// that the requested one was entered.
TEST_F(LogicBlockMgrTest, AnUnknownBlockKeepsTheCurrentOne) {
  LogicBlockMgr::Goto("Hall");
  EXPECT_EQ(LogicBlockMgr::Goto("Nowhere"), hall.get());
  EXPECT_EQ(LogicBlockMgr::CurBlock(), hall.get());
  EXPECT_FALSE(LogicBlockMgr::AddState(std::make_shared<RecordingBlock>("Hall", log))) << "names are unique";
}

TEST_F(LogicBlockMgrTest, UpdatesPumpTheCurrentBlockAndItsCache) {
  LogicBlockMgr::Goto("Hall");
  GiveHallACache();
  // Nothing is loaded yet: the single manager update below has to reach the centre through the
  // current block.
  EXPECT_EQ(hall->GetRes<CacheAsset>("a"), nullptr);
  LogicBlockMgr::OnUpdate();
  EXPECT_EQ(hall->updates, 1);
  EXPECT_TRUE(hall->HaveCache());
  ASSERT_NE(hall->GetRes<CacheAsset>("a"), nullptr);
  EXPECT_TRUE(hall->GetRes<CacheAsset>("a")->asset());
  EXPECT_EQ(play->GetRes<CacheAsset>("a"), nullptr) << "a block without a centre has nothing";
}

// The cache is released within Goto, so clearing is already false when it returns and the template
// is unloaded. The block left stays available as LastCloseBlock until the next manager update
// drops it.
TEST_F(LogicBlockMgrTest, LeavingABlockReleasesItsCache) {
  LogicBlockMgr::Goto("Hall");
  GiveHallACache();
  LogicBlockMgr::OnUpdate();
  ASSERT_TRUE(hall->HaveCache());

  LogicBlockMgr::Goto("Play");
  EXPECT_EQ(LogicBlockMgr::LastCloseBlock(), hall.get());
  EXPECT_FALSE(hall->HaveCache());
  EXPECT_FALSE(hall->clearing());
  EXPECT_EQ(hall->GetRes<CacheAsset>("a"), nullptr);
  EXPECT_FALSE(engine.assets().isLoaded("Test/A"));
  LogicBlockMgr::OnUpdate();
  EXPECT_EQ(LogicBlockMgr::LastCloseBlock(), nullptr) << "forgotten once its clear is over";
}

}  // namespace

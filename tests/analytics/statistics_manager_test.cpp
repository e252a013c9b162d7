// The game's statistics events: the exact keys, their order at the end of a match, and where
// they go (every back-end, and the debug log's statistics channel).
#include "analytics/statistics_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/ic_mgr.h"
#include "analytics/recording_back_end.h"
#include "framework/common/xdebug.h"
#include "support/engine_fixture.h"

namespace {

using InformationCollection::IcSdkEnum;
using InformationCollection::RecordingBackEnd;
using Keys = std::vector<std::string>;

// The fixture has the name of the class it tests, so inside it the plain name means the fixture
// and the class under test is written with a leading ::.
class StatisticsManager : public skyhull_test::EngineTest {
 protected:
  StatisticsManager() {
    // The active log channels are shared by the whole process, so they are reset here and again in
    // the destructor, and a channel turned on in one test does not stay on in the next.
    XDebug::Reset();
    auto backEnd = std::make_unique<RecordingBackEnd>(IcSdkEnum::VOR);
    // Taken before the move; the manager owns the recorder from the next line on, and this pointer
    // only reads it.
    vor = backEnd.get();
    ic.AddBackEnd(std::move(backEnd));
    auto other = std::make_unique<RecordingBackEnd>(IcSdkEnum::GameAnalytics);
    ga = other.get();
    ic.AddBackEnd(std::move(other));
  }
  ~StatisticsManager() override { XDebug::Reset(); }

  // Must stay above `stats`, which is given its address: members are built in this order and
  // destroyed in reverse, so the manager outlives its user.
  InformationCollection::ICMgr ic;
  RecordingBackEnd* vor = nullptr;
  RecordingBackEnd* ga = nullptr;
  ::StatisticsManager stats{&ic};
};

// The keys are compared as literal text, because a changed key would count as a different event
// for whoever reads the statistics.
TEST_F(StatisticsManager, EveryOperationSendsItsKey) {
  struct Case {
    // Wraps each call in a function, since the operations take none, one or two numbers and could
    // not share one method pointer type.
    std::function<void(::StatisticsManager&)> raise;
    std::string key;
  };
  const std::vector<Case> cases = {
      {[](::StatisticsManager& s) { s.OnStatisStart(1); }, "event_start_num1"},
      {[](::StatisticsManager& s) { s.OnStatisFailed(12); }, "event_failed_num12"},
      {[](::StatisticsManager& s) { s.OnStatisWin(7); }, "event_win_num7"},
      {[](::StatisticsManager& s) { s.OnStatisOne(7); }, "event_one_num7"},
      {[](::StatisticsManager& s) { s.OnStatisEvent_difLevel_num(0, 250); }, "event_dif0_num250"},
      {[](::StatisticsManager& s) { s.OnStatisEvent_difLevel_kill(4, 0); }, "event_dif4_kill0"},
      {[](::StatisticsManager& s) { s.OnStatisEvent_difLevel_rank(4, 10); }, "event_dif4_rank10"},
      {[](::StatisticsManager& s) { s.OnStatisEvent_LevelUP(); }, "event_levelup"},
      {[](::StatisticsManager& s) { s.OnStatisEvent_Click_Plane(); }, "event_click_plane"},
      {[](::StatisticsManager& s) { s.OnStatisEvent_Click_Map(); }, "event_click_map"},
      {[](::StatisticsManager& s) { s.OnStatisEvent_use_Map(2); }, "event_use_map2"},
      {[](::StatisticsManager& s) { s.OnStatisEvent_use_Plane(11); }, "event_use_plane11"},
      {[](::StatisticsManager& s) { s.OnStatisClick_range_level(4); }, "click_range_level4"},
      {[](::StatisticsManager& s) { s.OnStatisClick_fire_level(0); }, "click_fire_level0"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty recorder, so the single expected key can only come from the
    // call just made.
    vor->Clear();
    c.raise(stats);
    EXPECT_EQ(vor->EventKeys(), Keys{c.key});
    ASSERT_EQ(vor->calls().size(), 1u);
    // The numbers are part of the key itself, as in "event_win_num7", and are not sent as a value.
    EXPECT_EQ(vor->calls()[0].kind, RecordingBackEnd::Kind::Key) << "a key-only event";
  }
}

// The order of the keys is the order of the calls made here, as each one is sent at once and
// nothing is held back or sorted.
TEST_F(StatisticsManager, EndOfMatchKeysComeInTheSettleOrder) {
  // Level 3, second place, 7 kills, 12 child planes, survived; the fifth match.
  stats.OnStatisEvent_difLevel_num(3, 12);
  stats.OnStatisEvent_difLevel_kill(3, 7);
  stats.OnStatisEvent_difLevel_rank(3, 2);
  stats.OnStatisWin(5);
  EXPECT_EQ(vor->EventKeys(), (Keys{"event_dif3_num12", "event_dif3_kill7", "event_dif3_rank2", "event_win_num5"}));
}

// The two recorders answer to different bits, so one event reaching both shows that the mask is
// not limited to one back-end.
TEST_F(StatisticsManager, KeysGoToEveryBackEnd) {
  stats.OnStatisStart(1);
  EXPECT_EQ(vor->EventKeys(), Keys{"event_start_num1"});
  EXPECT_EQ(ga->EventKeys(), Keys{"event_start_num1"});
}

TEST_F(StatisticsManager, KeysAreLoggedOnTheStatisticsChannel) {
  // Captures at Debug level and is in place before the first event, so the missing line below is
  // due to the inactive channel and not to a late capture.
  skyhull_test::LogCapture log(engine::LogLevel::Debug);
  stats.OnStatisEvent_LevelUP();
  EXPECT_FALSE(log.Contains("event_levelup")) << "every channel is off at start";
  // Turning the channel on affects later events only; the first one was not stored, so the event
  // is raised again.
  XDebug::SetLogActive(::StatisticsManager::kLogChannel);
  stats.OnStatisEvent_LevelUP();
  EXPECT_TRUE(log.Contains("event_levelup"));
  // This is 2 to the power 31, the top bit of a 32-bit mask, hence the unsigned literal; a signed
  // 32-bit integer cannot hold it.
  EXPECT_EQ(::StatisticsManager::kLogChannel, 2147483648u);
}

// A null manager is allowed: the key is still logged, and nothing is sent.
TEST_F(StatisticsManager, WithoutACollectionManagerOnlyLogs) {
  ::StatisticsManager alone(nullptr);
  XDebug::SetLogActive(::StatisticsManager::kLogChannel);
  skyhull_test::LogCapture log(engine::LogLevel::Debug);
  alone.OnStatisStart(3);
  EXPECT_TRUE(log.Contains("event_start_num3"));
  // The fixture's own manager exists at the same time, and it must not receive events from an
  // object that was not given it.
  EXPECT_TRUE(vor->calls().empty());
}

}  // namespace

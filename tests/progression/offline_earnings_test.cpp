// Offline earnings: gold per whole 5 minutes away, between the shortest and longest absence,
// counted from the moment stored when the application quit.
#include "progression/offline_earnings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/app_events.h"
#include "engine/prefs/prefs_store.h"
#include "progression/bare_game_main.h"
#include "game/data/shop_skill_config.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;

class OfflineEarnings : public skyhull_test::EngineTest {
 protected:
  OfflineEarnings() {
    shop.OfflineTimeMin = 10;
    shop.OfflineTimeMax = 480;
    shop.SkillOfflineRewardRanges = {{3.0f, 0.0f, 100, "level 1"}, {2.9f, 0.0f, 0, "level 2"}};
  }
  // The reward `minutes` after a quit at a fixed moment.
  int32_t RewardAfter(int64_t minutes) {
    earnings.SetOfflineTime(quit);
    const int64_t quitTicks = ::OfflineEarnings::LocalTicks(quit);
    return earnings.GetOfflineReward(shop, quitTicks + minutes * ::OfflineEarnings::kTicksPerMinute);
  }

  const std::chrono::system_clock::time_point quit = std::chrono::system_clock::from_time_t(1700000000);
  ShopSkillConfig shop;
  ::OfflineEarnings earnings;
};

TEST_F(OfflineEarnings, PaysPerWholeFiveMinutesWithinTheLimits) {
  struct Case {
    int64_t minutes;
    int32_t gold;
  };
  const std::vector<Case> cases = {{9, 0}, {10, 6}, {14, 6}, {15, 9}, {480, 288}, {600, 288}};
  for (const Case& c : cases) EXPECT_EQ(RewardAfter(c.minutes), c.gold) << c.minutes << " minutes";
}

TEST_F(OfflineEarnings, LevelValueCountsWholeGoldOnly) {
  shop.SkillOfflineRewardIndex(1);  // 2.9 a block
  EXPECT_EQ(RewardAfter(14), 4);
}

TEST_F(OfflineEarnings, FirstStartPaysNothing) {
  EXPECT_EQ(earnings.GetOfflineReward(shop, ::OfflineEarnings::NowTicks()), 0);
}

TEST_F(OfflineEarnings, MomentInTheFuturePaysNothing) {
  shop.OfflineTimeMin = -100;  // even a designer's negative minimum pays nothing for lost time
  EXPECT_EQ(RewardAfter(-60), 0);
}

TEST_F(OfflineEarnings, UnreadableStoredMomentPaysNothing) {
  engine.prefs().SetString("OfflineTime", "yesterday");
  EXPECT_EQ(earnings.GetOfflineReward(shop, ::OfflineEarnings::NowTicks()), 0);
}

TEST_F(OfflineEarnings, QuitStoresTheMoment) {
  const int64_t before = ::OfflineEarnings::NowTicks();
  engine.appEvents().RaiseQuit();
  const std::string stored = engine.prefs().GetString("OfflineTime");
  ASSERT_FALSE(stored.empty());
  const int64_t ticks = std::stoll(stored);
  EXPECT_GE(ticks, before);
  // Twenty minutes after that quit pays four blocks of 3.
  EXPECT_EQ(earnings.GetOfflineReward(shop, ticks + 20 * ::OfflineEarnings::kTicksPerMinute), 12);
}

TEST_F(OfflineEarnings, PricesByGameMainsShopTable) {
  earnings.SetOfflineTime(std::chrono::system_clock::now() - 20min);
  {
    skyhull_test::LogCapture log;
    EXPECT_EQ(earnings.GetOfflineReward(), 0) << "no GameMain, no price";
    EXPECT_TRUE(log.Contains("no shop table"));
  }
  GameMain& main = skyhull_test::BareGameMain(scene());
  main.shopSkillCfg(&shop);
  EXPECT_EQ(earnings.GetOfflineReward(), 12);  // four blocks of 3
  main.shopSkillCfg(nullptr);
}

TEST_F(OfflineEarnings, TicksCountFromTheFirstDayOfYearOne) {
  // 1970-01-01 00:00 local is 621355968000000000 ticks; a UTC moment is shifted by the zone.
  const auto epoch = std::chrono::system_clock::from_time_t(0);
  const int64_t ticks = ::OfflineEarnings::LocalTicks(epoch);
  const int64_t offset = ticks - 621355968000000000;
  EXPECT_EQ(offset % ::OfflineEarnings::kTicksPerSecond, 0);
  EXPECT_LE(std::abs(offset), 14 * 3600 * ::OfflineEarnings::kTicksPerSecond);
  EXPECT_EQ(::OfflineEarnings::LocalTicks(epoch + 1s) - ticks, ::OfflineEarnings::kTicksPerSecond);
}

}  // namespace

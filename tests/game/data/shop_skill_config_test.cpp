// Shop upgrades: stored levels kept inside their tables, the entries a level looks up, and
// the table's loading.
#include "game/data/shop_skill_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "analytics/ic_mgr.h"
#include "analytics/recording_back_end.h"
#include "game/data/table_loader.h"
#include "progression/bare_game_main.h"
#include "support/engine_fixture.h"

namespace {

using Skill = ::ShopSkillConfig::SkillProperty;

// Entry i gets the value first + i, the value2 first + 2i and the cost 100 * (i + 1). Levels(5,
// 3.0f) therefore has the values 3 to 7, the value2 numbers 3, 5, 7, 9, 11 and the costs 100 to
// 500, so an expected value further down tells which entry was looked up.
std::vector<Skill> Levels(int32_t count, float first) {
  std::vector<Skill> levels;
  for (int32_t i = 0; i < count; ++i) {
    levels.push_back(Skill{first + static_cast<float>(i), first + 2.0f * static_cast<float>(i), 100 * (i + 1),
                           "level " + std::to_string(i + 1)});
  }
  return levels;
}

// The three tables have different lengths, 5, 4 and 3, so their last indices are 4, 3 and 2 and a
// level clamped against the wrong table gives a wrong number. The fixture shares its name with the
// class under test, which is why the class is written with a leading :: in here.
class ShopSkillConfig : public skyhull_test::EngineTest {
 protected:
  ShopSkillConfig() {
    shop.SkillAttackRanges = Levels(5, 3.0f);
    shop.SkillAttackRates = Levels(4, 10.0f);
    shop.SkillOfflineRewardRanges = Levels(3, 2.0f);
  }
  ::ShopSkillConfig shop;
};

constexpr ShopSkillType kRange = ShopSkillType::SkillAttackRange;
constexpr ShopSkillType kRate = ShopSkillType::SkillAttackRate;
constexpr ShopSkillType kOffline = ShopSkillType::SkillOfflineReward;

// Cost 100 marks entry 0 and cost 200 marks entry 1, so GetNextCurrent answers the price of the
// next level and not of the one already owned.
TEST_F(ShopSkillConfig, FreshInstallIsAtTheFirstLevel) {
  for (ShopSkillType type : {kRange, kRate, kOffline}) {
    EXPECT_EQ(shop.GetCurentIndex(type), 0);
    EXPECT_FALSE(shop.IsMaxIndex(type));
    EXPECT_EQ(shop.GetCurrentSkill(type).goldValue, 100);
    EXPECT_EQ(shop.GetNextSkill(type).goldValue, 200) << "entry 1";
    EXPECT_EQ(shop.GetNextCurrent(type), 200);
  }
}

// Levels go in through the setters and are read back straight from the preferences, where the
// fallback -1 would show a key that was never written. The range key "SAttackRC" and the offline
// key "SAttachRC" differ in a single letter.
TEST_F(ShopSkillConfig, StoredLevelStaysInsideItsTable) {
  struct Case {
    int32_t set;
    int32_t stored;
  };
  // The range table has 5 entries, so 9 is stored as 4 and -3 as 0. Only a stored 4 counts as the
  // maximum.
  for (const Case& c : std::vector<Case>{{9, 4}, {4, 4}, {2, 2}, {-3, 0}}) {
    shop.SkillAttackRangeIndex(c.set);
    EXPECT_EQ(engine.prefs().GetInt("SAttackRC", -1), c.stored) << "set " << c.set;
    EXPECT_EQ(shop.IsMaxIndex(kRange), c.stored == 4);
  }
  shop.SkillAttackRateIndex(7);
  EXPECT_EQ(engine.prefs().GetInt("SARateC", -1), 3);
  shop.SkillOfflineRewardIndex(7);
  EXPECT_EQ(engine.prefs().GetInt("SAttachRC", -1), 2);
}

// Writing to the preferences directly goes round the setter's clamp, so the reading side has to
// clamp as well: 40 reads as index 4, whose value is 3 + 4 = 7.
TEST_F(ShopSkillConfig, LevelStoredBeyondAShrunkTableReadsAsTheLast) {
  engine.prefs().SetInt("SAttackRC", 40);
  EXPECT_EQ(shop.GetCurentIndex(kRange), 4);
  EXPECT_FLOAT_EQ(shop.GetCurrentSkill(kRange).value, 7.0f);
}

// The rate table has 4 entries, so the fourth upgrade finds index 3 already reached and leaves it
// there. With no further entry, the next skill is the last one again, value 10 + 3 = 13.
TEST_F(ShopSkillConfig, UpgradeClimbsToTheLastLevelAndStays) {
  for (int32_t expected : {1, 2, 3, 3}) {
    shop.UpgradeShopSkill(kRate);
    EXPECT_EQ(shop.GetCurentIndex(kRate), expected);
  }
  EXPECT_TRUE(shop.IsMaxIndex(kRate));
  EXPECT_FLOAT_EQ(shop.GetNextSkill(kRate).value, 13.0f) << "the last entry";
  EXPECT_EQ(shop.GetCurentIndex(kRange), 0) << "other upgrades untouched";
}

TEST_F(ShopSkillConfig, StoringRangeAndFireLevelsSendsTheStoredLevel) {
  // Declared outside the block because the block must close before the run is used, while the
  // pointer is set inside it.
  GameMain* run = nullptr;
  {
    // The run is handed its table before it wakes, as the scene builder does.
    engine::Scene::BuildScope build(scene());
    run = &skyhull_test::BareGameMain(scene());
    run->shopSkillCfg(&shop);
  }
  GameMain& main = *run;
  // The manager takes over the back end, so the pointer it hands back is what the test reads the
  // recorded keys through.
  auto* recorder = static_cast<InformationCollection::RecordingBackEnd*>(main.ICMgr()->AddBackEnd(
      std::make_unique<InformationCollection::RecordingBackEnd>(InformationCollection::IcSdkEnum::VOR)));

  shop.SkillAttackRangeIndex(9);  // clamped to 4
  shop.UpgradeShopSkill(kRange);  // already the last level: index unchanged, event still sent
  shop.UpgradeShopSkill(kRate);
  shop.UpgradeShopSkill(kOffline);  // the offline upgrade has no statistics event
  EXPECT_EQ(recorder->EventKeys(),
            (std::vector<std::string>{"click_range_level4", "click_range_level4", "click_fire_level1"}));
  // The offline level is stored even though no event was recorded for it.
  EXPECT_EQ(shop.GetCurentIndex(kOffline), 1);
}

// The bot's entry is the player's index plus the offset, clamped to the table. Index 3 with offset
// 2 gives 5, clamped to 4, value 7; index 1 with offset -4 gives -3, clamped to 0, value 3.
TEST_F(ShopSkillConfig, BotSkillIsOffsetLevelsAboveThePlayers) {
  struct Case {
    int32_t index, offset;
    float value;
  };
  for (const Case& c : std::vector<Case>{{0, 2, 5.0f}, {3, 2, 7.0f}, {4, 2, 7.0f}, {1, 0, 4.0f}, {1, -4, 3.0f}}) {
    shop.SkillAttackRangeIndex(c.index);
    shop.botIndexOfsset = c.offset;
    EXPECT_FLOAT_EQ(shop.GetBotSkill(kRange).value, c.value) << "index " << c.index << ", offset " << c.offset;
  }
}

// A type with no table must still get an answer from each lookup: index 0, not at the maximum, an
// entry of zeros. Upgrading it must not spill into the three real levels.
TEST_F(ShopSkillConfig, UnknownUpgradeAnswersNothing) {
  skyhull_test::LogCapture log;
  const auto unknown = static_cast<ShopSkillType>(7);
  EXPECT_EQ(shop.GetCurentIndex(unknown), 0);
  EXPECT_FALSE(shop.IsMaxIndex(unknown));
  EXPECT_EQ(shop.GetCurrentSkill(unknown).goldValue, 0);
  EXPECT_EQ(shop.GetNextCurrent(unknown), 0);
  EXPECT_FLOAT_EQ(shop.GetBotSkill(unknown).value, 0.0f);
  shop.UpgradeShopSkill(unknown);
  for (ShopSkillType type : {kRange, kRate, kOffline}) EXPECT_EQ(shop.GetCurentIndex(type), 0);
  EXPECT_TRUE(log.Contains("unknown upgrade 7"));
}

// With no entries, size - 1 would be -1, so the index has to be held at 0 and the lookup must not
// touch the vector. An empty table also does not count as being at its maximum.
TEST_F(ShopSkillConfig, EmptyTableAnswersTheEmptyEntry) {
  shop.SkillOfflineRewardRanges.clear();
  shop.UpgradeShopSkill(kOffline);
  EXPECT_EQ(shop.GetCurentIndex(kOffline), 0);
  EXPECT_FALSE(shop.IsMaxIndex(kOffline));
  EXPECT_FLOAT_EQ(shop.GetCurrentSkill(kOffline).value, 0.0f);
}

// The numbers are pasted in as unquoted text, so a caller can pass a fraction, a negative or a
// number too large for 32 bits exactly as a table file would hold it.
std::string Level(const std::string& value, const std::string& value2, const std::string& gold) {
  return R"({"value": )" + value + R"(, "value2": )" + value2 + R"(, "goldValue": )" + gold + R"(, "descript": "d"})";
}

// Only the range rows and the offline maximum vary, so a load error comes from one of those two.
// OfflineTimeMin is fixed at 10, which makes an offlineMax of "5" break the order of the pair.
std::string TableText(const std::string& ranges, const std::string& offlineMax = "480") {
  return R"({"bulletMaxSpeed": 20, "SkillAttackRanges": )" + ranges + R"(,
    "SkillAttackRates": [)" + Level("8", "4", "100") + R"(],
    "OfflineTimeMin": 10, "OfflineTimeMax": )" + offlineMax + R"(,
    "SkillOfflineRewardRanges": [)" + Level("3", "0", "100") + "," + Level("5", "0", "0") + R"(],
    "botIndexOfsset": 2})";
}

// The cost 9999999999 does not fit in 32 bits, so it arrives whole only if goldValue is read and
// kept as a wider integer.
TEST_F(ShopSkillConfig, LoadsItsTable) {
  std::string error;
  ASSERT_TRUE(LoadTableFromText("ShopSkillConfig", TableText("[" + Level("3", "4.5", "9999999999") + "]"), shop, &error))
      << error;
  ASSERT_EQ(shop.SkillAttackRanges.size(), 1u);
  EXPECT_FLOAT_EQ(shop.SkillAttackRanges[0].value2, 4.5f);
  EXPECT_EQ(shop.SkillAttackRanges[0].goldValue, 9999999999);
  EXPECT_EQ(shop.SkillOfflineRewardRanges.size(), 2u);
  EXPECT_EQ(shop.OfflineTimeMax, 480);
}

TEST_F(ShopSkillConfig, TableFaultsNameTheField) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {TableText("[]"), "field \"SkillAttackRanges\" must hold at least 1 entry"},
      {TableText("[" + Level("0.5", "4", "10") + "]"), "field \"SkillAttackRanges[0].value\" must be above 0.8"},
      {TableText("[" + Level("3", "4", "-1") + "]"), "field \"SkillAttackRanges[0].goldValue\" must be from 0 to 1000000000000000 (it is -1)"},
      {TableText("[" + Level("3", "4", "10") + "]", "5"), "field \"OfflineTimeMax\" must not be below OfflineTimeMin"},
  };
  // Each case loads into a new object, so nothing from an earlier case can affect the result. The
  // search for a part of the message lets a case give just the start of a range text.
  for (const Case& c : cases) {
    ::ShopSkillConfig fresh;
    std::string error;
    EXPECT_FALSE(LoadTableFromText("ShopSkillConfig", c.text, fresh, &error));
    EXPECT_NE(error.find("ShopSkillConfig.json: " + c.error), std::string::npos) << error;
  }
}

// Pins the shipped table at exactly five levels per upgrade; adding or removing a level there
// means changing these counts too.
TEST_F(ShopSkillConfig, ShippedTableLoadsWithFiveLevelsEach) {
  ::ShopSkillConfig shipped;
  std::string error;
  ASSERT_TRUE(LoadTable(SKYHULL_DATA_DIR, "ShopSkillConfig", shipped, &error)) << error;
  EXPECT_EQ(shipped.SkillAttackRanges.size(), 5u);
  EXPECT_EQ(shipped.SkillAttackRates.size(), 5u);
  EXPECT_EQ(shipped.SkillOfflineRewardRanges.size(), 5u);
}

}  // namespace

// The player profile: stored properties and their rules, the rewards of a match and the
// experience level-ups, including tables edited into nonsense in the tuning panel.
#include "progression/user_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "framework/event/event_const.h"
#include "game/data/skyhull_ai_config.h"
#include "game/data/table_loader.h"
#include "progression/bare_game_main.h"
#include "progression/bus_recorder.h"
#include "support/engine_fixture.h"

namespace {

using EventDispatchSync::EventConst;
using skyhull_test::BusRecorder;

// The fixture has the same name as the class it tests, so inside it the profile must be written
// ::UserConfig. The engine belongs to the base class and therefore exists before the profile and
// outlives it.
class UserConfig : public skyhull_test::EngineTest {
 protected:
  ::UserConfig user;
};

TEST_F(UserConfig, FreshInstallReadsDefaults) {
  EXPECT_EQ(user.UserName(), "Player");
  EXPECT_EQ(user.Gold(), 0);
  EXPECT_EQ(user.UserColorIndex(), 0);
  EXPECT_EQ(user.Level(), 0);
  EXPECT_EQ(user.EX(), 0);
  EXPECT_EQ(user.EXLevel(), 0);
  EXPECT_EQ(user.GameStartNum(), 0);
  EXPECT_EQ(user.CurrentRankIndex(), 0);
  EXPECT_EQ(user.CurrentKillNum(), 0);
}

TEST_F(UserConfig, ColorIndexWrapsBothWaysAndAnnouncesTheStoredValue) {
  struct Case {
    int32_t set;
    int32_t stored;
  };
  // Going past either end lands on the opposite end and is not a remainder: 25 gives 0, not 5, and
  // -7 gives 9, not 3.
  const std::vector<Case> cases = {{4, 4}, {10, 0}, {-1, 9}, {9, 9}, {25, 0}, {-7, 9}};
  for (const Case& c : cases) {
    // A new recorder for each case keeps the announcements apart, so exactly one value is expected
    // per set.
    BusRecorder<int32_t> announced(EventConst::UpdateColorIndex);
    user.UserColorIndex(c.set);
    EXPECT_EQ(engine.prefs().GetInt("UserColorIndex", -100), c.stored) << "set " << c.set;
    EXPECT_EQ(user.UserColorIndex(), c.stored);
    EXPECT_EQ(announced.values, std::vector<int32_t>{c.stored});
  }
}

// No GameMain exists here, so there is no difficulty table to give an upper limit and 2 is stored
// as it is; the lower limit of 0 holds without one.
TEST_F(UserConfig, LevelNeverGoesBelowZero) {
  BusRecorder<int32_t> announced(EventConst::UpdateLevel);
  user.Level(-3);
  EXPECT_EQ(user.Level(), 0);
  user.Level(2);
  EXPECT_EQ(user.Level(), 2);
  EXPECT_EQ(announced.values, (std::vector<int32_t>{0, 2}));
}

TEST_F(UserConfig, LevelClampsToDifficultyRows) {
  SkyhullAIConfig bots;
  // Five rows make 4 the highest level, so 7 is stored and announced as 4.
  bots.AiLevelIndexStructs.resize(5);
  GameMain& main = skyhull_test::BareGameMain(scene());
  main.SkyhullAICfg(&bots);

  BusRecorder<int32_t> announced(EventConst::UpdateLevel);
  user.Level(7);
  EXPECT_EQ(engine.prefs().GetInt("Level", -1), 4);
  user.Level(-3);
  EXPECT_EQ(user.Level(), 0);
  EXPECT_EQ(announced.values, (std::vector<int32_t>{4, 0}));

  // A level stored while the table had more rows reads as its last row.
  engine.prefs().SetInt("Level", 9);
  EXPECT_EQ(user.Level(), 4);
  // The table is a local of this test while GameMain belongs to the fixture's scene, so the
  // pointer is cleared before the table goes away.
  main.SkyhullAICfg(nullptr);
}

TEST_F(UserConfig, GoldKeepsSixtyFourBitsAsDecimalText) {
  BusRecorder<int64_t> announced(EventConst::UpdateGold);
  // This amount does not fit in 32 bits, so a narrower type anywhere between setter, store, getter
  // and event would change it.
  user.Gold(9999999999999);
  EXPECT_EQ(engine.prefs().GetString("Gold"), "9999999999999");
  EXPECT_EQ(user.Gold(), 9999999999999);
  EXPECT_EQ(announced.values, std::vector<int64_t>{9999999999999});
}

TEST_F(UserConfig, UnreadableGoldTextReadsAsZero) {
  skyhull_test::LogCapture log;
  engine.prefs().SetString("Gold", "a lot");
  // The read itself has a side effect: it logs the fault and copies the text to "Gold.kept" before
  // returning 0.
  EXPECT_EQ(user.Gold(), 0);
  EXPECT_TRUE(log.Contains("not a 64-bit number"));
  EXPECT_EQ(engine.prefs().GetString("Gold.kept"), "a lot");  // kept, not lost
  user.Gold(25);
  EXPECT_EQ(user.Gold(), 25);
}

// The profile must not cache: values deleted from or written to the store behind its back have to
// show in the next get.
TEST_F(UserConfig, EveryGetReadsTheStore) {
  user.Gold(50);
  user.EXLevel(3);
  engine.prefs().DeleteAll();  // the tuning panel's "clear"
  EXPECT_EQ(user.Gold(), 0);
  EXPECT_EQ(user.EXLevel(), 0);
  engine.prefs().SetInt("EX", 40);
  EXPECT_EQ(user.EX(), 40);
}

class UserConfigRewards : public UserConfig {
 protected:
  UserConfigRewards() {
    // Both tables are indexed directly, by place from 0 and by number of kills, and the two
    // entries are added: place 9 with 9 kills earns 5 + 90 = 95.
    user.GoldRwards = {100, 80, 60, 50, 40, 30, 20, 15, 10, 5};
    user.GoldkillRwards = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  }
};

TEST_F(UserConfigRewards, RankGoldAddsPlaceAndKills) {
  struct Case {
    int32_t rank;
    int32_t kills;
    int32_t gold;
  };
  const std::vector<Case> cases = {
      {0, 0, 100}, {0, 3, 130}, {9, 9, 95}, {4, 1, 50},
      {10, 0, 0},   // a place past the table earns nothing
      {-1, 2, 0},   // nor does a place before it
      {1, 14, 170}, // more kills than the table counts pay as its last entry
  };
  for (const Case& c : cases) {
    EXPECT_EQ(user.GetRankGold(c.rank, c.kills), c.gold) << "place " << c.rank << ", kills " << c.kills;
  }
  EXPECT_EQ(user.Gold(), 0) << "GetRankGold changes nothing";
}

TEST_F(UserConfigRewards, SavingGoldPaysTheLastMatchOnce) {
  user.Gold(1000);
  user.CurrentRankIndex(1);
  user.CurrentKillNum(2);
  // The recorder starts after the opening balance is set, so that announcement is not counted.
  // Place 1 with 2 kills then pays 80 + 20 = 100.
  BusRecorder<int64_t> announced(EventConst::UpdateGold);
  user.ByRankSaveGold();
  EXPECT_EQ(user.Gold(), 1100);
  EXPECT_EQ(announced.values, std::vector<int64_t>{1100});

  // The 2 kills are still stored, but a place outside the table cancels the kill gold too, so the
  // balance stays at 1100.
  user.CurrentRankIndex(10);
  user.ByRankSaveGold();
  EXPECT_EQ(user.Gold(), 1100);
  EXPECT_EQ(announced.values.size(), 1u) << "nothing paid, nothing announced";
}

TEST_F(UserConfigRewards, GoldStopsAtTheLargestTotal) {
  // Place 0 pays 100 with room for only 10 more, so a plain addition would overflow; the total has
  // to stop at the 64-bit maximum.
  user.Gold(std::numeric_limits<int64_t>::max() - 10);
  user.CurrentRankIndex(0);
  user.ByRankSaveGold();
  EXPECT_EQ(user.Gold(), std::numeric_limits<int64_t>::max());
}

class UserConfigExperience : public UserConfig {
 protected:
  // Entry n is the experience needed to reach level n from the level below, so level 0 looks at
  // entry 1.
  UserConfigExperience() { user.EXLevelInfos = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900}; }
  // A match of place 0 and no kills worth `ex` experience.
  bool Match(int32_t ex) {
    // The reward for place 0 is overwritten before each call, which lets a test choose the amount
    // earned; the result says whether at least one level was gained.
    user.EXRwards[0] = ex;
    return user.ADDEX(0, 0);
  }
};

TEST_F(UserConfigExperience, MatchExperienceRaisesLevels) {
  struct Case {
    int32_t level, ex, earned;
    int32_t levelAfter, exAfter;
    bool gained;
  };
  // Each level's cost is taken from the sum and the rest carries over: 350 - 100 - 200 leaves 50
  // at level 2, as the next level needs 300. From level 8, 2800 pays for three levels at 900 and
  // leaves 100.
  const std::vector<Case> cases = {
      {0, 0, 350, 2, 50, true},     // two levels at once: 100 then 200
      {0, 0, 90, 0, 90, false},     // not enough for the first
      {0, 60, 40, 1, 0, true},      // exactly enough
      {8, 0, 2800, 11, 100, true},  // from level 8 on every level needs the last entry
      {12, 5, 900, 13, 5, true},
  };
  for (const Case& c : cases) {
    // Level and experience stay in the store between cases, so both are set again before each
    // match.
    user.EXLevel(c.level);
    user.EX(c.ex);
    EXPECT_EQ(Match(c.earned), c.gained) << "level " << c.level << " +" << c.earned;
    EXPECT_EQ(user.EXLevel(), c.levelAfter) << "level " << c.level << " +" << c.earned;
    EXPECT_EQ(user.EX(), c.exAfter) << "level " << c.level << " +" << c.earned;
  }
}

TEST_F(UserConfigExperience, KillsAddExperienceToo) {
  user.EXRwards = {30, 20, 10, 5, 5, 5, 5, 5, 5, 5};
  user.EXKillRwards = {0, 25, 50, 75, 100, 125, 150, 175, 200, 225};
  // Place 2 gives 10 and 4 kills give 100. The 110 pays the 100 for level 1 and leaves 10.
  user.CurrentRankIndex(2);
  user.CurrentKillNum(4);
  EXPECT_TRUE(user.ByRankSaveEX());
  EXPECT_EQ(user.EXLevel(), 1);
  EXPECT_EQ(user.EX(), 10);
}

TEST_F(UserConfigExperience, NextLevelNeedsTheEntryAfterTheCurrentLevel) {
  struct Case {
    int32_t level, need;
  };
  // The entry read is level + 1, held at the last index: level 3 reads entry 4, and levels 9 and
  // 12 both read entry 9.
  for (const Case& c : std::vector<Case>{{0, 100}, {3, 400}, {8, 900}, {9, 900}, {12, 900}}) {
    user.EXLevel(c.level);
    EXPECT_EQ(user.GetNextLevelEX(), c.need) << "level " << c.level;
  }
}

TEST_F(UserConfigExperience, RequirementOfZeroOrLessGrantsNoLevels) {
  for (int32_t broken : {0, -50}) {
    skyhull_test::LogCapture log;
    user.EXLevel(0);
    user.EX(0);
    // Level 0 looks at this entry. Subtracting 0 would leave the experience unchanged and
    // subtracting -50 would raise it, so the level-up has to stop while the 120 earned is still
    // stored.
    user.EXLevelInfos[1] = broken;
    EXPECT_FALSE(Match(120));  // would never end if the requirement were taken at its word
    EXPECT_EQ(user.EXLevel(), 0);
    EXPECT_EQ(user.EX(), 120);
    EXPECT_TRUE(log.Contains("no level-up")) << broken;
  }
}

TEST_F(UserConfigExperience, NegativeExperienceSumIsClampedAtZero) {
  // 30 - 100 would give -70, which is stored as 0 and takes no level away.
  user.EX(30);
  EXPECT_FALSE(Match(-100));
  EXPECT_EQ(user.EX(), 0);
}

TEST_F(UserConfigExperience, LevelsStopAtTheLargestLevel) {
  // With the last entry at 1, each high level costs 1. Two levels remain before the 32-bit
  // maximum, so 1000 - 2 = 998 is left over and the level does not wrap around.
  user.EXLevelInfos[9] = 1;
  user.EXLevel(std::numeric_limits<int32_t>::max() - 2);
  EXPECT_TRUE(Match(1000));
  EXPECT_EQ(user.EXLevel(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(user.EX(), 998);
}

// Builds a whole valid table in which two fields can be swapped, so a test's fault is the one
// thing wrong with it.
std::string TableText(const std::string& exLevelInfos, const std::string& goldRwards = "[100,80,60,50,40,30,20,15,10,5]") {
  return R"({"isShowLineDebug": false, "isPlayerReLiveDebug": true,
    "GoldRwards": )" + goldRwards + R"(,
    "GoldkillRwards": [0,10,20,30,40,50,60,70,80,90],
    "EXRwards": [50,40,30,20,10,10,10,10,10,10],
    "EXKillRwards": [0,5,10,15,20,25,30,35,40,45],
    "EXLevelInfos": )" + exLevelInfos + "}";
}

TEST_F(UserConfig, LoadsItsTable) {
  std::string error;
  ASSERT_TRUE(LoadTableFromText("UserConfig", TableText("[0,100,200,300,400,500,600,700,800,900]"), user, &error))
      << error;
  EXPECT_TRUE(user.isPlayerReLiveDebug);
  EXPECT_EQ(user.GoldRwards[7], 15);
  EXPECT_EQ(user.EXLevelInfos[9], 900);
}

TEST_F(UserConfig, TableFaultsNameTheField) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Too few and too many entries give different messages, and a bad value is reported with its
  // index. A zero is accepted in entry 0 of EXLevelInfos, as the valid table shows, but not in
  // entry 3.
  const std::vector<Case> cases = {
      {TableText("[0,100,200,300,400,500,600,700,800]"), "field \"EXLevelInfos\" must hold at least 10 entries"},
      {TableText("[0,100,200,300,400,500,600,700,800,900,1000]"), "field \"EXLevelInfos\" must hold exactly 10"},
      {TableText("[0,100,200,0,400,500,600,700,800,900]"), "field \"EXLevelInfos[3]\" must be above 0 and at most 1000000000 (it is 0)"},
      {TableText("[0,100,200,300,400,500,600,700,800,900]", "[100,80,-60,50,40,30,20,15,10,5]"),
       "field \"GoldRwards[2]\" must be from 0 to 1000000 (it is -60)"},
  };
  for (const Case& c : cases) {
    ::UserConfig fresh;
    std::string error;
    EXPECT_FALSE(LoadTableFromText("UserConfig", c.text, fresh, &error));
    // A search rather than a comparison lets the loader add text around the file name and field.
    EXPECT_NE(error.find("UserConfig.json: " + c.error), std::string::npos) << error;
  }
}

TEST_F(UserConfig, ShippedTableLoads) {
  std::string error;
  // The file in the data folder goes through the same length and range checks, so an edit that
  // breaks them fails here.
  ASSERT_TRUE(LoadTable(SKYHULL_DATA_DIR, "UserConfig", user, &error)) << error;
  EXPECT_EQ(user.EXLevelInfos.size(), 10u);
}

}  // namespace

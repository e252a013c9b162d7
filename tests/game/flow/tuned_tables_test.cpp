// Tuned tables: saving the tables as edited, the checks before a save, and reading a saved
// document back over the shipped tables.
#include "game/flow/tuned_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/data/skyhull_ai_config.h"
#include "game/flow/game_tables.h"
#include "game/data/skyhull_config.h"
#include "game/data/shop_skill_config.h"
#include "progression/user_config.h"

namespace {

namespace fs = std::filesystem;

// Each test edits a copy of the shipped tables or writes a JSON document by hand, then passes it
// through SaveTunedTables or LoadTunedTables and looks at the values or the error text. A document
// is one JSON object keyed by table name, and tables it leaves out come from the shipped files.
// SetUp loads `tables` and clears the test's own directory, and TearDown removes it again.
class TunedTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the path, so tests of this fixture run side by side do
    // not delete each other's files.
    dir = fs::temp_directory_path() /
          ("skyhull-tuned-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears leftovers of a run that never reached TearDown. The directory is not created here, so
    // a save has to create it.
    fs::remove_all(dir);
    std::string error;
    ASSERT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
  }
  void TearDown() override { fs::remove_all(dir); }

  // The list is positional: its order must follow TunedTableRefs. Every table pointer is
  // dereferenced, so SetUp must have loaded them all.
  TunedTableRefs Refs() const {
    return {*tables.mainCfg,  *tables.mapConfig, *tables.SkyhullCfg, *tables.SkyhullAICfg,
            *tables.UserCfg, *tables.shopSkillCfg};
  }
  // The stream is a temporary, closed at the end of its statement, so the text is on disk before a
  // load reads it.
  void WriteDocument(const std::string& name, const nlohmann::json& document) {
    fs::create_directories(dir);
    std::ofstream(dir / name) << document.dump();
  }

  fs::path dir;
  GameTables tables;
};

TEST_F(TunedTablesTest, EditedValuesSurviveASaveAndTheRestStaysAsShipped) {
  // The edits touch all six tables in Refs, including nested arrays and single components. 12.25
  // is exact in binary but 0.7 is not, so the pair also tests how floats are written.
  tables.mainCfg->EndRadius = 12.25f;
  tables.mainCfg->ReduceRadiusSpeed = 0.7f;
  tables.SkyhullAICfg->SkyhullAIConfigStructs[1].FireSkill.value2 = 9.5f;
  tables.SkyhullAICfg->SkyhullAIConfigStructs[2].RunAwayAngle.y = 50.0f;
  tables.SkyhullAICfg->AiLevelIndexStructs[3].AiLevelIndex[8] = 2;
  tables.SkyhullCfg->SkyhullConfigStructs[0].moveStructs.turnSpeed = 4.5f;
  tables.UserCfg->GoldRwards[0] = 999;
  tables.shopSkillCfg->SkillAttackRanges[1].goldValue = 1234567;
  tables.mapConfig->MapStructs[0].FoodNum = 77;
  const fs::path path = dir / "tuned.json";
  std::string error;
  ASSERT_TRUE(SaveTunedTables(SKYHULL_DATA_DIR, Refs(), path.string(), &error)) << error;
  EXPECT_FALSE(fs::exists(path.string() + ".part"));

  // A fresh set, so an edited value found in it can only have come through the saved document.
  GameTables back;
  ASSERT_TRUE(LoadTunedTables(SKYHULL_DATA_DIR, path.string(), back, &error)) << error;
  EXPECT_EQ(back.mainCfg->EndRadius, 12.25f);
  EXPECT_EQ(back.mainCfg->ReduceRadiusSpeed, 0.7f);  // floats come back bit for bit
  EXPECT_EQ(back.SkyhullAICfg->SkyhullAIConfigStructs[1].FireSkill.value2, 9.5f);
  EXPECT_EQ(back.SkyhullAICfg->SkyhullAIConfigStructs[2].RunAwayAngle.y, 50.0f);
  EXPECT_EQ(back.SkyhullAICfg->AiLevelIndexStructs[3].AiLevelIndex[8], 2);
  EXPECT_EQ(back.SkyhullCfg->SkyhullConfigStructs[0].moveStructs.turnSpeed, 4.5f);
  EXPECT_EQ(back.UserCfg->GoldRwards[0], 999);
  EXPECT_EQ(back.shopSkillCfg->SkillAttackRanges[1].goldValue, 1234567);
  EXPECT_EQ(back.mapConfig->MapStructs[0].FoodNum, 77);
  // What the panel does not edit comes from the shipped files.
  EXPECT_EQ(back.mainCfg->uiColors.size(), tables.mainCfg->uiColors.size());
  // These fields were not edited, so `tables` still holds their shipped values to compare with.
  EXPECT_EQ(back.SkyhullCfg->PlayerPath, tables.SkyhullCfg->PlayerPath);
  EXPECT_EQ(back.UserCfg->EXKillRwards, tables.UserCfg->EXKillRwards);
}

TEST_F(TunedTablesTest, TablesThatFailTheShippedChecksAreNotSaved) {
  tables.UserCfg->GoldRwards[2] = -5;  // rewards must not be negative
  const fs::path path = dir / "broken.json";
  std::string error;
  EXPECT_FALSE(SaveTunedTables(SKYHULL_DATA_DIR, Refs(), path.string(), &error));
  // The message must lead to the bad value, so it names both the file and the field.
  EXPECT_NE(error.find("UserConfig.json"), std::string::npos) << error;
  EXPECT_NE(error.find("GoldRwards"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(TunedTablesTest, ADocumentMayHoldSomeTablesButNoUnknownOnes) {
  nlohmann::json main;
  {
    std::ifstream in(fs::path(SKYHULL_DATA_DIR) / "tables" / "MainConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    main = nlohmann::json::parse(text.str());
  }
  main["ReduceRadiusTime"] = 45;
  // A list of one pair whose first item is a string becomes a JSON object, here with the single
  // key MainConfig.
  WriteDocument("some.json", {{"MainConfig", main}});
  std::string error;
  GameTables some;
  ASSERT_TRUE(LoadTunedTables(SKYHULL_DATA_DIR, (dir / "some.json").string(), some, &error)) << error;
  EXPECT_EQ(some.mainCfg->ReduceRadiusTime, 45);
  EXPECT_EQ(some.UserCfg->GoldRwards, tables.UserCfg->GoldRwards);

  // Each document fails in its own way: a misspelt key, an array at the top, text cut short, and a
  // string where a number belongs.
  const struct {
    const char* name;
    std::string text;
    const char* fault;
  } cases[] = {
      {"typo.json", nlohmann::json{{"MainConfg", main}}.dump(), "names no table"},
      {"array.json", "[1, 2]", "must be a JSON object"},
      {"cut.json", "{\"MainConfig\": {", "not valid JSON"},
      {"wrong.json", nlohmann::json{{"MainConfig", {{"StartRadius", "far"}}}}.dump(), "MainConfig.json"},
  };
  for (const auto& c : cases) {
    fs::create_directories(dir);
    std::ofstream(dir / c.name) << c.text;
    // New tables and an emptied error for each case, so an earlier message cannot satisfy the
    // search below.
    GameTables t;
    error.clear();
    EXPECT_FALSE(LoadTunedTables(SKYHULL_DATA_DIR, (dir / c.name).string(), t, &error)) << c.name;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.name << ": " << error;
  }
  error.clear();
  // A table missing from a document is accepted, but a missing document is an error.
  GameTables none;
  EXPECT_FALSE(LoadTunedTables(SKYHULL_DATA_DIR, (dir / "absent.json").string(), none, &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace

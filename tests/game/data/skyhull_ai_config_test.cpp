// SkyhullAIConfig: the shipped table, the load checks, and the difficulty choice with its mends.
#include <gtest/gtest.h>

#include <string>

#include "game/data/skyhull_ai_config.h"
#include "game/data/table_loader.h"
#include "support/engine_fixture.h"

namespace skyhull_test {
namespace {

// One valid difficulty row as JSON, with `patch` ("\"Field\": value") replacing that field;
// a value of "-" leaves the field out.
std::string Row(const std::string& key, const std::string& patch = "") {
  // The default values all pass the load checks, so a rejected table can be traced to the patch
  // that was put in.
  std::string fields[] = {
      "\"LeveKey\": \"" + key + "\"", "\"CanGotoAttackTime\": 10", "\"GotoAttackDelayTime\": 3",
      "\"ForeachAttackRadius\": 10", "\"ForeachAttackAngle\": [-30, 30]", "\"RunAwayAngle\": [-60, 60]",
      "\"RunAwayDelayTimer\": 2", "\"MaxAttackTimer\": 8", "\"AttackChildCounts\": 5", "\"ForeachFoodRadius\": 12",
      "\"EatFoodChildCount\": 8", "\"RunRadius\": 9",
      "\"FireSkill\": {\"value\": 8, \"value2\": 10, \"goldValue\": 0, \"descript\": \"\"}",
      "\"RangeSkill\": {\"value\": 3, \"value2\": 6, \"goldValue\": 0, \"descript\": \"\"}"};
  std::string out = "{";
  for (std::string& f : fields) {
    // Both sides are cut at their first colon, so the quoted field names are compared. For a
    // nested record such as FireSkill that is the outer name, and the patch replaces the whole
    // record.
    if (!patch.empty() && f.substr(0, f.find(':')) == patch.substr(0, patch.find(':'))) {
      // The patch must end in ": -" to drop the field, so a negative number such as
      // "\"MaxAttackTimer\": -1" is still written as a value.
      if (patch.ends_with(": -")) continue;
      f = patch;
    }
    // A size above 1 means something already follows the opening brace. Testing this instead of
    // the position keeps the commas right when a field has been left out.
    out += (out.size() > 1 ? ", " : "") + f;
  }
  return out + "}";
}

// Either argument may be empty, which gives an empty array and lets a test check the minimum
// count.
std::string Table(const std::string& rows, const std::string& levels) {
  return "{\"SkyhullAIConfigStructs\": [" + rows + "], \"AiLevelIndexStructs\": [" + levels + "]}";
}

// Three rows are the fewest the loader accepts, so removing one is enough to make the table fail.
const std::string kRows = Row("A") + ", " + Row("B") + ", " + Row("C");
// Nine entries are also the minimum. The first three are all different and none equals its own
// position, so a lookup that returned the bot number itself would be noticed.
const std::string kLevel = "{\"AiLevelIndex\": [2, 0, 1, 1, 1, 1, 1, 1, 1]}";

TEST(SkyhullAIConfig, ShippedTableCoversEveryLevelWithValidRows) {
  SkyhullAIConfig table;
  std::string error;
  ASSERT_TRUE(LoadTable(SKYHULL_DATA_DIR, "SkyhullAIConfig", table, &error)) << error;
  EXPECT_GE(table.SkyhullAIConfigStructs.size(), 3u);
  ASSERT_FALSE(table.AiLevelIndexStructs.empty());
  for (const AiLevelIndexStruct& level : table.AiLevelIndexStructs) {
    EXPECT_GE(level.AiLevelIndex.size(), 9u);
    // Entries are positions in the difficulty rows, so with 3 rows the largest allowed entry is 2.
    for (int32_t i : level.AiLevelIndex) EXPECT_LT(i, static_cast<int32_t>(table.SkyhullAIConfigStructs.size()));
  }
}

TEST(SkyhullAIConfig, ReadsRowsInFieldOrder) {
  SkyhullAIConfig table;
  std::string error;
  ASSERT_TRUE(LoadTableFromText("SkyhullAIConfig", Table(kRows, kLevel), table, &error)) << error;
  // The middle row is checked, so a reader that filled only the first row or repeated it would
  // fail on the key.
  const SkyhullAIConfigStruct& r = table.SkyhullAIConfigStructs[1];
  EXPECT_EQ(r.LeveKey, "B");
  EXPECT_EQ(r.ForeachAttackAngle, engine::Vector2(-30, 30));
  EXPECT_EQ(r.RunAwayAngle, engine::Vector2(-60, 60));
  EXPECT_EQ(r.EatFoodChildCount, 8);
  EXPECT_EQ(r.FireSkill.value2, 10.0f);
  EXPECT_EQ(r.RangeSkill.value, 3.0f);
  EXPECT_EQ(table.AiLevelIndexStructs[0].AiLevelIndex[0], 2);
}

// Each case breaks one rule in an otherwise valid table. The faults sit in different rows on
// purpose of the message check: the index in the expected text, such as
// AiLevelIndexStructs[1].AiLevelIndex[3], must point at the broken entry.
TEST(SkyhullAIConfig, RejectsTablesTheFlowCannotIndex) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {Table(Row("A") + ", " + Row("B"), kLevel), "field \"SkyhullAIConfigStructs\" must hold at least 3 entries"},
      {Table(kRows, "{\"AiLevelIndex\": [0, 0, 0, 0, 0, 0, 0, 0]}"),
       "field \"AiLevelIndexStructs[0].AiLevelIndex\" must hold at least 9 entries"},
      {Table(kRows, kLevel + ", {\"AiLevelIndex\": [0, 0, 0, 3, 0, 0, 0, 0, 0]}"),
       "field \"AiLevelIndexStructs[1].AiLevelIndex[3]\" must be a difficulty row index from 0 to 2"},
      {Table(kRows, ""), "field \"AiLevelIndexStructs\" must hold at least 1 entry"},
      {Table(Row("A", "\"RunRadius\": -") + ", " + Row("B") + ", " + Row("C"), kLevel),
       "field \"SkyhullAIConfigStructs[0].RunRadius\" is missing"},
      {Table(Row("A") + ", " + Row("B", "\"ForeachAttackAngle\": [30, -30]") + ", " + Row("C"), kLevel),
       "field \"SkyhullAIConfigStructs[1].ForeachAttackAngle\" must have min <= max"},
      {Table(Row("A") + ", " + Row("B") + ", " + Row("C", "\"MaxAttackTimer\": -1"), kLevel),
       "field \"SkyhullAIConfigStructs[2].MaxAttackTimer\" must be from 0 to 3600 (it is -1)"},
      {Table(Row("A", "\"RangeSkill\": {\"value\": 0.8, \"value2\": 6, \"goldValue\": 0, \"descript\": \"\"}") +
                 ", " + Row("B") + ", " + Row("C"),
             kLevel),
       "field \"SkyhullAIConfigStructs[0].RangeSkill.value\" must be above 0.8 and at most 1000 (it is 0.8)"},
      {Table(Row("A", "\"EatFoodChildCount\": 2.5") + ", " + Row("B") + ", " + Row("C"), kLevel),
       "field \"SkyhullAIConfigStructs[0].EatFoodChildCount\" must be an integer"},
  };
  for (const Case& c : cases) {
    SkyhullAIConfig table;
    std::string error;
    EXPECT_FALSE(LoadTableFromText("SkyhullAIConfig", c.text, table, &error)) << c.message;
    EXPECT_NE(error.find("SkyhullAIConfig.json: " + c.message), std::string::npos) << error;
    // A refused load leaves the target empty, even where the fault is in the last row and the rows
    // before it were good.
    EXPECT_TRUE(table.SkyhullAIConfigStructs.empty());
  }
}

// The first argument picks the level row and the second the entry in it. Level 1, bot 8 gives 0,
// while the same bot on level 0 would give 1, so the test notices if the level is ignored.
TEST(SkyhullAIConfig, BotsTakeTheirRowsFromThePlayersLevelInSpawnOrder) {
  SkyhullAIConfig table;
  std::string error;
  ASSERT_TRUE(LoadTableFromText("SkyhullAIConfig",
                                Table(kRows, kLevel + ", {\"AiLevelIndex\": [1, 1, 1, 1, 1, 1, 1, 1, 0]}"), table,
                                &error))
      << error;
  EXPECT_EQ(table.GetBotRowIndex(0, 0), 2);
  EXPECT_EQ(table.GetBotRowIndex(0, 1), 0);
  EXPECT_EQ(table.GetBotRowIndex(0, 2), 1);
  EXPECT_EQ(table.GetBotRowIndex(1, 8), 0);
  // GetRow answers the address of the row inside the table, not a copy, so the pointer lasts only
  // as long as the vector is left unchanged.
  EXPECT_EQ(table.GetRow(2), &table.SkyhullAIConfigStructs[2]);
}

TEST(SkyhullAIConfig, LookupPastTheTableIsMendedAndLogged) {
  SkyhullAIConfig table;
  std::string error;
  ASSERT_TRUE(LoadTableFromText("SkyhullAIConfig", Table(kRows, kLevel), table, &error)) << error;
  struct Case {
    // An entryEdit of -1 means the table is left alone, so the case with an entry below 0 has to
    // use another negative number, here -4.
    int32_t level, bot, entryEdit, expected;
  } cases[] = {
      {5, 0, -1, 2},   // level beyond the rows: the last level row
      {-2, 1, -1, 0},  // negative level: the first
      {0, 12, -1, 1},  // bot beyond the row's entries: its last entry
      {0, 0, 7, 2},    // an entry edited past the difficulty rows: the last row
      {0, 0, -4, 0},   // an entry edited below 0: row 0
  };
  for (const Case& c : cases) {
    // The edit goes into a copy, so the next case starts again from the loaded table.
    SkyhullAIConfig edited = table;
    if (c.entryEdit != -1) edited.AiLevelIndexStructs[0].AiLevelIndex[0] = c.entryEdit;
    LogCapture log;
    EXPECT_EQ(edited.GetBotRowIndex(c.level, c.bot), c.expected) << c.level << "/" << c.bot << "/" << c.entryEdit;
    // Each mended lookup must also leave a line in the log, so a wrong table is not hidden by the
    // usable answer.
    EXPECT_FALSE(log.lines.empty());
  }
  // GetRow does not mend: an index outside the rows gives null. GetBotRowIndex does, and answers 0
  // even for a table that has no rows at all.
  EXPECT_EQ(table.GetRow(3), nullptr);
  EXPECT_EQ(table.GetRow(-1), nullptr);
  EXPECT_EQ(SkyhullAIConfig().GetBotRowIndex(0, 0), 0);
}

}  // namespace
}  // namespace skyhull_test

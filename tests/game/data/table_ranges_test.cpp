// The tables' number ranges: every range rule on a damaged copy of the shipped tables, the
// defaults of missing fields, and the clamp the tuning panel applies.
#include "game/data/table_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "game/data/skyhull_ai_config.h"
#include "game/flow/game_tables.h"
#include "game/data/main_config.h"
#include "game/ships/skyhull_base.h"
#include "game/data/skyhull_config.h"
#include "game/data/shop_skill_config.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// The counts of the tables stop where a fleet does.
static_assert(kFleetLimit == SkyhullBase::kFormationPointCount);

// A copy of the shipped data folder whose tables a test may damage.
class TableRangeTest : public skyhull_test::EngineTest {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("skyhull-ranges-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same seed and test name may have left, so each test
    // starts from an exact copy of the shipped tables.
    fs::remove_all(dir);
    fs::create_directories(dir / "tables");
    Restore();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Undoes damage by copying every shipped table over the working one. Without overwrite_existing
  // the copy would fail on files that are already there, which is the normal state after the first
  // call.
  void Restore() {
    for (const auto& entry : fs::directory_iterator(fs::path(SKYHULL_DATA_DIR) / "tables")) {
      fs::copy_file(entry.path(), dir / "tables" / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
  // Reads the working copy and not the shipped file, so several calls of Damage on one table add
  // up until Restore is called.
  nlohmann::json Read(const std::string& name) {
    std::ifstream in(dir / "tables" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a following Load opens the file.
  void Write(const std::string& name, const nlohmann::json& table) {
    std::ofstream(dir / "tables" / (name + ".json")) << table.dump(2);
  }
  // The table `name` with the value at `pointer` replaced (null: removed).
  void Damage(const std::string& name, const std::string& pointer, const nlohmann::json& value) {
    nlohmann::json table = Read(name);
    // A JSON Pointer: "/MapStructs/1/FoodNum" is the field FoodNum in the second entry of
    // MapStructs.
    nlohmann::json::json_pointer at(pointer);
    if (value.is_null()) {
      // Erasing goes through the parent and uses a key, so only a field of an object can be
      // removed this way, not an array entry. Since null stands for removal, it cannot be written
      // as a value.
      table[at.parent_pointer()].erase(at.back());
    } else {
      // Indexing by pointer creates a member that does not exist. A misspelt field name therefore
      // adds an unused field, the load succeeds, and the case fails with an empty message.
      table[at] = value;
    }
    Write(name, table);
  }
  // An empty string means success, so comparing with "" both checks the load and prints the
  // loader's message when it fails.
  std::string Load(GameTables& tables) {
    std::string error;
    return LoadAllTables(dir.string(), tables, &error) ? "" : error;
  }
  // For tests that need only the message; the loaded tables are dropped.
  std::string Load() {
    GameTables tables;
    return Load(tables);
  }

  // Root of the copy, laid out like the shipped data folder so that it can be handed to
  // LoadAllTables in its place.
  fs::path dir;
};

// 2 to the power 63, one more than the largest signed 64-bit integer and exact as a double. It
// checks that a huge number is refused by its range; messages show it as 9.223372e+18.
const double k2p63 = 9223372036854775808.0;

TEST_F(TableRangeTest, EveryOutOfRangeValueIsRefusedWithFieldValueAndRange) {
  struct Case {
    const char* table;
    // Path of the value in the file. The message names the same place in its own style, so
    // "/MapStructs/1/FoodNum" here becomes "MapStructs[1].FoodNum" there.
    const char* pointer;
    nlohmann::json value;
    // Given without the leading "<table>.json: ", which the loop adds.
    const char* message;
  };
  using J = nlohmann::json;
  // The wording tells which ends belong to a range. "From 0 to 1000" includes both, so the cases
  // use numbers outside it; "above 5 and at most 1000" leaves out the lower end, so StartRadius is
  // refused at exactly 5. The limit 1252 is the fleet limit, and 1253 is the first count past it.
  // Pointers such as /SkyhullAIConfigStructs/2 or /EXLevelInfos/2 need the shipped tables to hold
  // at least three entries there.
  const std::vector<Case> cases = {
      {"MainConfig", "/wallNum", -1, "field \"wallNum\" must be from 0 to 1000 (it is -1)"},
      {"MainConfig", "/StartRadius", k2p63, "field \"StartRadius\" must be above 5 and at most 1000 (it is 9.223372e+18)"},
      {"MainConfig", "/StartRadius", 5, "field \"StartRadius\" must be above 5 and at most 1000 (it is 5)"},
      {"MainConfig", "/EndRadius", -1, "field \"EndRadius\" must be from 0 to 1000 (it is -1)"},
      {"MainConfig", "/ReduceRadiusTime", 4000, "field \"ReduceRadiusTime\" must be from 0 to 3600 (it is 4000)"},
      {"MainConfig", "/ReduceRadiusSpeed", -0.5, "field \"ReduceRadiusSpeed\" must be from 0 to 1000 (it is -0.5)"},
      {"MainConfig", "/foodY", -1, "field \"foodY\" must be from 0 to 100 (it is -1)"},
      {"MainConfig", "/CameraMovePostion", J::array({0, 0, 1e9}),
       "field \"CameraMovePostion[2]\" must be from -1000 to 1000 (it is 1000000000)"},
      {"MainConfig", "/CameraMove", J::array(), "field \"CameraMove\" must hold at least one key"},
      {"MainConfig", "/MoveTime", 100, "field \"MoveTime\" must be from 0 to 60 (it is 100)"},
      {"MapConfig", "/MapStructs/1/FoodNum", 20000, "field \"MapStructs[1].FoodNum\" must be from 0 to 10000 (it is 20000)"},
      {"MapConfig", "/MapStructs/0/AddFoodNum", -1, "field \"MapStructs[0].AddFoodNum\" must be from 0 to 10000 (it is -1)"},
      {"MapConfig", "/MapStructs/2/UnlockLevel", -1,
       "field \"MapStructs[2].UnlockLevel\" must be from 0 to 100000 (it is -1)"},
      {"SkyhullConfig", "/camYLimit", J::array({-1, 60}), "field \"camYLimit[0]\" must be from 0 to 1000 (it is -1)"},
      {"SkyhullConfig", "/camYoffsetSpeed", 1000, "field \"camYoffsetSpeed\" must be from 0 to 100 (it is 1000)"},
      {"SkyhullConfig", "/camfieldOfViewSpeed", 11, "field \"camfieldOfViewSpeed\" must be from 0 to 10 (it is 11)"},
      {"SkyhullConfig", "/FoodColliderOrginRadius", k2p63,
       "field \"FoodColliderOrginRadius\" must be above 0 and at most 100 (it is 9.223372e+18)"},
      {"SkyhullConfig", "/FoodColliderOrginRadius", 0,
       "field \"FoodColliderOrginRadius\" must be above 0 and at most 100 (it is 0)"},
      {"SkyhullConfig", "/FoodColliderGrowSpeed", 2, "field \"FoodColliderGrowSpeed\" must be from 0 to 1 (it is 2)"},
      {"SkyhullConfig", "/ShooterColliderZGrowSpeed", -1,
       "field \"ShooterColliderZGrowSpeed\" must be from 0 to 100 (it is -1)"},
      {"SkyhullConfig", "/skyhullChildSpeed", 0, "field \"skyhullChildSpeed\" must be above 0 and at most 1000 (it is 0)"},
      {"SkyhullConfig", "/CirclePercentage", 1e9, "field \"CirclePercentage\" must be from 0 to 100 (it is 1000000000)"},
      {"SkyhullConfig", "/TariangleOffSet", -1, "field \"TariangleOffSet\" must be from 0 to 100 (it is -1)"},
      {"SkyhullConfig", "/FoodCurve", J::array(), "field \"FoodCurve\" must hold at least one key"},
      {"SkyhullConfig", "/FoodOnEatCurve/1/value", 1e30,
       "field \"FoodOnEatCurve key 1 value\" must be from -1000 to 1000 (it is 1e+30)"},
      {"SkyhullConfig", "/AirDeadFoodNum", 5000, "field \"AirDeadFoodNum\" must be from 0 to 1000 (it is 5000)"},
      {"SkyhullConfig", "/AirDeadFoodRadius", 0, "field \"AirDeadFoodRadius\" must be above 0 and at most 1000 (it is 0)"},
      {"SkyhullConfig", "/AirDeadFoodDistance", J::array({1, 1e6}),
       "field \"AirDeadFoodDistance[1]\" must be from 0 to 1000 (it is 1000000)"},
      {"SkyhullConfig", "/AirChildFoodRate", 101, "field \"AirChildFoodRate\" must be from 0 to 100 (it is 101)"},
      {"SkyhullConfig", "/SkyhullConfigStructs/0/moveStructs/speed", 0,
       "field \"SkyhullConfigStructs[0].moveStructs.speed\" must be above 0 and at most 1000 (it is 0)"},
      {"SkyhullConfig", "/SkyhullConfigStructs/1/moveStructs/turnSpeedFactor", 0,
       "field \"SkyhullConfigStructs[1].moveStructs.turnSpeedFactor\" must be above 0 and at most 1000 (it is 0)"},
      {"SkyhullConfig", "/SkyhullConfigStructs/0/moveStructs/maxTiltAngle", 91,
       "field \"SkyhullConfigStructs[0].moveStructs.maxTiltAngle\" must be from 0 to 90 (it is 91)"},
      {"SkyhullConfig", "/SkyhullConfigStructs/0/moveStructs/turnSpeed", -1,
       "field \"SkyhullConfigStructs[0].moveStructs.turnSpeed\" must be from 0 to 360 (it is -1)"},
      {"SkyhullConfig", "/SkyhullConfigStructs/2/moveStructs/chaseSpeed", k2p63,
       "field \"SkyhullConfigStructs[2].moveStructs.chaseSpeed\" must be above 0 and at most 1000 (it is "
       "9.223372e+18)"},
      {"SkyhullConfig", "/SkyhullConfigStructs/1/airSkinCfg/UnlockLevel", -1,
       "field \"SkyhullConfigStructs[1].airSkinCfg.UnlockLevel\" must be from 0 to 100000 (it is -1)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/CanGotoAttackTime", -1,
       "field \"SkyhullAIConfigStructs[0].CanGotoAttackTime\" must be from 0 to 3600 (it is -1)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/GotoAttackDelayTime", k2p63,
       "field \"SkyhullAIConfigStructs[0].GotoAttackDelayTime\" must be from 0 to 3600 (it is 9.223372e+18)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/1/ForeachAttackRadius", 0,
       "field \"SkyhullAIConfigStructs[1].ForeachAttackRadius\" must be above 0 and at most 1000 (it is 0)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/ForeachAttackAngle", J::array({-200, 20}),
       "field \"SkyhullAIConfigStructs[0].ForeachAttackAngle[0]\" must be from -180 to 180 (it is -200)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/RunAwayAngle", J::array({-45, 190}),
       "field \"SkyhullAIConfigStructs[0].RunAwayAngle[1]\" must be from -180 to 180 (it is 190)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/2/RunAwayDelayTimer", -1,
       "field \"SkyhullAIConfigStructs[2].RunAwayDelayTimer\" must be from 0 to 3600 (it is -1)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/2/MaxAttackTimer", k2p63,
       "field \"SkyhullAIConfigStructs[2].MaxAttackTimer\" must be from 0 to 3600 (it is 9.223372e+18)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/AttackChildCounts", -1,
       "field \"SkyhullAIConfigStructs[0].AttackChildCounts\" must be from 0 to 1252 (it is -1)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/AttackChildCounts", 1253,
       "field \"SkyhullAIConfigStructs[0].AttackChildCounts\" must be from 0 to 1252 (it is 1253)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/1/ForeachFoodRadius", k2p63,
       "field \"SkyhullAIConfigStructs[1].ForeachFoodRadius\" must be above 0 and at most 1000 (it is "
       "9.223372e+18)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/1/EatFoodChildCount", -1,
       "field \"SkyhullAIConfigStructs[1].EatFoodChildCount\" must be from 0 to 1252 (it is -1)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/1/EatFoodChildCount", 1253,
       "field \"SkyhullAIConfigStructs[1].EatFoodChildCount\" must be from 0 to 1252 (it is 1253)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/2/RunRadius", 0,
       "field \"SkyhullAIConfigStructs[2].RunRadius\" must be above 0 and at most 1000 (it is 0)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/FireSkill/value", 0,
       "field \"SkyhullAIConfigStructs[0].FireSkill.value\" must be above 0 and at most 1000 (it is 0)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/FireSkill/value2", -1,
       "field \"SkyhullAIConfigStructs[0].FireSkill.value2\" must be from 0 to 1000 (it is -1)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/RangeSkill/value", 0.5,
       "field \"SkyhullAIConfigStructs[0].RangeSkill.value\" must be above 0.8 and at most 1000 (it is 0.5)"},
      {"SkyhullAIConfig", "/SkyhullAIConfigStructs/0/RangeSkill/value2", k2p63,
       "field \"SkyhullAIConfigStructs[0].RangeSkill.value2\" must be above 0.8 and at most 1000 (it is "
       "9.223372e+18)"},
      {"ShopSkillConfig", "/bulletMaxSpeed", 0, "field \"bulletMaxSpeed\" must be above 0 and at most 1000 (it is 0)"},
      {"ShopSkillConfig", "/SkillAttackRanges/0/value", 0.5,
       "field \"SkillAttackRanges[0].value\" must be above 0.8 and at most 1000 (it is 0.5)"},
      {"ShopSkillConfig", "/SkillAttackRanges/1/goldValue", -1,
       "field \"SkillAttackRanges[1].goldValue\" must be from 0 to 1000000000000000 (it is -1)"},
      {"ShopSkillConfig", "/SkillAttackRates/2/value", k2p63,
       "field \"SkillAttackRates[2].value\" must be above 0 and at most 1000 (it is 9.223372e+18)"},
      {"ShopSkillConfig", "/SkillAttackRates/0/value2", -1,
       "field \"SkillAttackRates[0].value2\" must be from 0 to 1000 (it is -1)"},
      {"ShopSkillConfig", "/OfflineTimeMin", -1, "field \"OfflineTimeMin\" must be from 0 to 525600 (it is -1)"},
      {"ShopSkillConfig", "/OfflineTimeMax", 1000000, "field \"OfflineTimeMax\" must be from 0 to 525600 (it is 1000000)"},
      {"ShopSkillConfig", "/SkillOfflineRewardRanges/0/value", -1,
       "field \"SkillOfflineRewardRanges[0].value\" must be from 0 to 1000000 (it is -1)"},
      {"ShopSkillConfig", "/botIndexOfsset", -1, "field \"botIndexOfsset\" must be from 0 to 1000 (it is -1)"},
      {"UserConfig", "/GoldRwards/3", -5, "field \"GoldRwards[3]\" must be from 0 to 1000000 (it is -5)"},
      {"UserConfig", "/EXKillRwards/1", 2000000, "field \"EXKillRwards[1]\" must be from 0 to 1000000 (it is 2000000)"},
      {"UserConfig", "/EXLevelInfos/2", 0, "field \"EXLevelInfos[2]\" must be above 0 and at most 1000000000 (it is 0)"},
  };
  // Checked first, because a fault in the shipped tables themselves would otherwise show up as a
  // wrong message in the cases below.
  ASSERT_EQ(Load(), "") << "the shipped tables load";
  for (const Case& c : cases) {
    Damage(c.table, c.pointer, c.value);
    // All tables are loaded for each case, so the exact match also shows that the damage is
    // reported against the right file.
    EXPECT_EQ(Load(), std::string(c.table) + ".json: " + c.message) << c.table << c.pointer;
    // Has to follow each case: damage left in place could be reported ahead of the next case's own
    // fault.
    Restore();
  }
}

// The counterpart of the refused values: both ends of a closed range load, as does the upper end
// of a range whose lower end is excluded. StartRadius takes 1000 although it refuses 5. All four
// edits are in place for one load, the two on SkyhullAIConfig one on top of the other.
TEST_F(TableRangeTest, TheEdgesOfARangeLoad) {
  Damage("SkyhullAIConfig", "/SkyhullAIConfigStructs/0/EatFoodChildCount", kFleetLimit);
  Damage("SkyhullAIConfig", "/SkyhullAIConfigStructs/0/AttackChildCounts", 0);
  Damage("MainConfig", "/foodY", 0);
  Damage("MainConfig", "/StartRadius", 1000);
  GameTables tables;
  EXPECT_EQ(Load(tables), "");
  // Reading the numbers back shows that an edge value arrives as written and is not moved inwards.
  EXPECT_EQ(tables.SkyhullAICfg->SkyhullAIConfigStructs[0].EatFoodChildCount, kFleetLimit);
  EXPECT_FLOAT_EQ(tables.mainCfg->StartRadius, 1000.0f);
}

// Four fields with a default are taken out, and the tables are then loaded twice. Both loads must
// give the default values, but the warnings may appear only in the first.
TEST_F(TableRangeTest, AMissingFieldWithADefaultTakesItAndSaysSoOnce) {
  Damage("SkyhullConfig", "/camYoffsetSpeed", nullptr);
  Damage("SkyhullConfig", "/AirChildFoodRate", nullptr);
  Damage("ShopSkillConfig", "/bulletMaxSpeed", nullptr);
  Damage("MainConfig", "/wallNum", nullptr);
  // Fields without a default stay required.
  std::vector<std::string> lines;
  // The listener writes to lines by reference, so it has to be removed while lines still exists.
  // The filter keeps other warnings during loading out of the comparison.
  const int32_t listener = engine::Log::AddListener([&lines](engine::LogLevel level, std::string_view message, std::string_view) {
    if (level == engine::LogLevel::Warning && message.find("default") != std::string_view::npos) lines.emplace_back(message);
  });
  // Each round uses new GameTables, so the note of which defaults were already announced has to
  // outlive the tables themselves.
  for (int round = 0; round < 2; ++round) {
    GameTables tables;
    ASSERT_EQ(Load(tables), "");
    EXPECT_FLOAT_EQ(tables.SkyhullCfg->camYoffsetSpeed, 0.33f);
    EXPECT_EQ(tables.SkyhullCfg->AirChildFoodRate, 50);
    EXPECT_FLOAT_EQ(tables.shopSkillCfg->bulletMaxSpeed, 20.0f);
    EXPECT_EQ(tables.mainCfg->wallNum, 18);
  }
  engine::Log::RemoveListener(listener);
  // The order is that of loading, not of the Damage calls: MainConfig comes before ShopSkillConfig
  // here although it was damaged after it. Changing the order in which tables or fields are read
  // means changing this list.
  const std::vector<std::string> expected = {
      "SkyhullConfig.json: field \"camYoffsetSpeed\" is missing; the default 0.33 is used",
      "SkyhullConfig.json: field \"AirChildFoodRate\" is missing; the default 50 is used",
      "MainConfig.json: field \"wallNum\" is missing; the default 18 is used",
      "ShopSkillConfig.json: field \"bulletMaxSpeed\" is missing; the default 20 is used",
  };
  EXPECT_EQ(lines, expected);

  // The four earlier gaps are still there, wallNum in this very file among them, yet foodY is what
  // stops the load, since it has no default to fall back on.
  Damage("MainConfig", "/foodY", nullptr);
  EXPECT_EQ(Load(), "MainConfig.json: field \"foodY\" is missing (expected a number)");
}

// Whatever number goes in, the clamped result must be one that the same range accepts; otherwise a
// value set in the panel could be refused when loaded from a table.
TEST(TableRange, ClampKeepsAValueTheLoaderAccepts) {
  // Above leaves its lower bound out and Between includes both, so clamping -5 gives exactly 0
  // only for the closed range. Here the result has to be a little more than 0.
  const TableRange positive = Above("speed", 0, 1000);
  const TableRange closed = Between("foodY", 0, 100);
  // Not-a-number fails every comparison, so a clamp made only of "less than" and "greater than"
  // tests would let it through. The tiny 1e-30 is already above 0, and 9.2e18 lies far beyond the
  // upper end.
  for (float v : {-5.0f, 0.0f, 1e-30f, 3.0f, 1000.0f, 9.2e18f, NAN, INFINITY, -INFINITY}) {
    EXPECT_TRUE(positive.Contains(positive.Clamp(v))) << v;
    EXPECT_TRUE(closed.Contains(closed.Clamp(v))) << v;
  }
  EXPECT_FLOAT_EQ(closed.Clamp(3.5f), 3.5f);
  EXPECT_FLOAT_EQ(closed.Clamp(-1.0f), 0.0f);
  const TableRange width = Above("value", 0.8, 1000);
  EXPECT_TRUE(width.Contains(width.Clamp(0.8f)));
  // As a double, 0.8f is about 0.80000001, a hair more than the bound 0.8, so a comparison in
  // double alone would accept it. The clamp must treat it as the bound itself and answer a larger
  // float.
  EXPECT_GT(width.Clamp(0.8f), 0.8f);
  const TableRange cost = Above("", 0, 10);
  // For whole numbers the smallest value above 0 is 1, so an excluded lower bound moves the result
  // a full step; 99 comes down to the included upper end, 10.
  EXPECT_EQ(cost.Clamp(int32_t{0}), 1);
  EXPECT_EQ(cost.Clamp(int32_t{99}), 10);
  // The 64-bit form is needed for costs, whose upper limit of 1e15 does not fit in 32 bits. Zero
  // belongs to this range, so -7 becomes 0 and not 1.
  EXPECT_EQ(Between("goldValue", 0, 1e15).Clamp(int64_t{-7}), 0);
}

}  // namespace

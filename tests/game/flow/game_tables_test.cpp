// LoadAllTables: the shipped tables load; a broken one stops start-up with one message.
#include "game/flow/game_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/flow/game_templates.h"
#include "game/data/skyhull_config.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped data folder whose tables a test may break.
class GameTablesTest : public skyhull_test::EngineTest {
 protected:
  // Gives each test a fresh copy to break, so the shipped tables are never touched.
  void SetUp() override {
    // The test's name is part of the folder's name, which keeps tests of this class apart when
    // they run side by side.
    dir = fs::temp_directory_path() / ("skyhull-tables-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left its folder behind, and copy_file fails on a
    // file that already exists.
    fs::remove_all(dir);
    fs::create_directories(dir / "tables");
    for (const auto& entry : fs::directory_iterator(fs::path(SKYHULL_DATA_DIR) / "tables")) {
      fs::copy_file(entry.path(), dir / "tables" / entry.path().filename());
    }
  }
  void TearDown() override { fs::remove_all(dir); }

  // Parsing throws on a file that is missing or is not JSON, which ends the test there.
  nlohmann::json Read(const std::string& name) {
    std::ifstream in(dir / "tables" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  }
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a Load() that follows.
  void Write(const std::string& name, const nlohmann::json& table) {
    std::ofstream(dir / "tables" / (name + ".json")) << table.dump(2);
  }
  // Returns an empty text on success and the loader's message otherwise. The tables are dropped on
  // return; tests that need them load their own.
  std::string Load() {
    GameTables tables;
    std::string error;
    return LoadAllTables(dir.string(), tables, &error) ? "" : error;
  }

  fs::path dir;
};

TEST_F(GameTablesTest, ShippedTablesLoadAndNameOnlyRegisteredTemplates) {
  GameTables tables;
  std::string error;
  ASSERT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
  // Has to come before the check, which looks the tables' template names up among the registered
  // ones.
  RegisterGameTemplates(engine.assets());
  EXPECT_TRUE(CheckTableTemplates(tables, engine.assets(), &error)) << error;
}

TEST_F(GameTablesTest, AnIllTypedNestedFieldIsNamedByItsPath) {
  nlohmann::json ships = Read("SkyhullConfig");
  // Row 3 is changed below, and indexing a JSON array past its end would quietly add null rows
  // instead of failing.
  ASSERT_GE(ships["SkyhullConfigStructs"].size(), 4u);
  ships["SkyhullConfigStructs"][3]["airSkinCfg"]["UnlockLevel"] = "three";
  Write("SkyhullConfig", ships);
  EXPECT_EQ(Load(), "SkyhullConfig.json: field \"SkyhullConfigStructs[3].airSkinCfg.UnlockLevel\" must be an integer");
}

TEST_F(GameTablesTest, TheFirstBrokenTableInLoadOrderIsReported) {
  nlohmann::json maps = Read("MapConfig");
  maps["MapStructs"][0].erase("path");
  Write("MapConfig", maps);
  EXPECT_EQ(Load(), "MapConfig.json: field \"MapStructs[0].path\" is missing (expected a text)");
  // MapConfig.json is still broken here. That the message now names MainConfig.json shows that it
  // is loaded earlier and that loading stops at the first fault.
  fs::remove(dir / "tables" / "MainConfig.json");
  EXPECT_EQ(Load(), "MainConfig.json: cannot be read (" + (dir / "tables" / "MainConfig.json").string() + ")");
}

TEST_F(GameTablesTest, TablesTooSmallForTheFlowAreRefused) {
  nlohmann::json bots = Read("SkyhullAIConfig");
  bots["AiLevelIndexStructs"][0]["AiLevelIndex"].erase(0);
  Write("SkyhullAIConfig", bots);
  std::string error = Load();
  // rfind from position 0 is a test of the beginning only, so the rest of the message is left
  // open.
  EXPECT_EQ(error.rfind("SkyhullAIConfig.json: field \"AiLevelIndexStructs[0].AiLevelIndex\"", 0), 0u) << error;

  // Puts the whole bot table back, so that the shortened uiColors is the only fault left to
  // report.
  fs::copy_file(fs::path(SKYHULL_DATA_DIR) / "tables" / "SkyhullAIConfig.json", dir / "tables" / "SkyhullAIConfig.json",
                fs::copy_options::overwrite_existing);
  nlohmann::json main = Read("MainConfig");
  main["uiColors"].erase(0);
  Write("MainConfig", main);
  EXPECT_EQ(Load(), "MainConfig.json: field \"uiColors\" must hold at least 10 entries (it holds 9)");
}

TEST_F(GameTablesTest, AnUnregisteredTemplateKeyIsNamedWithItsField) {
  GameTables tables;
  std::string error;
  ASSERT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
  RegisterGameTemplates(engine.assets());
  // Changed in memory after a successful load, so only the template check can notice it.
  tables.SkyhullCfg->SkyhullConfigStructs[1].bulletPath = "Game/Bullet/Nope";
  EXPECT_FALSE(CheckTableTemplates(tables, engine.assets(), &error));
  EXPECT_EQ(error, "SkyhullConfig.json: field \"SkyhullConfigStructs[1].bulletPath\" names the template "
                   "\"Game/Bullet/Nope\", which is not registered");
}

}  // namespace

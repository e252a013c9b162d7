// MainConfig: the shipped table loads, material lookups fall back to entry 0, broken tables say why.
#include "game/data/main_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/data/table_loader.h"
#include "support/engine_fixture.h"

namespace {

// Checks MainConfig against the shipped table, both as it stands and with one field damaged at a
// time. The shipped JSON is parsed afresh for each damaged case, changed in memory and passed on
// as text, so the file on disk stays untouched and no damage carries over to the next case.
nlohmann::json ShippedTable() {
  std::ifstream in(std::string(SKYHULL_DATA_DIR) + "/tables/MainConfig.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

TEST(MainConfig, ShippedTableLoadsWithTenColours) {
  MainConfig cfg;
  std::string error;
  ASSERT_TRUE(LoadTable(SKYHULL_DATA_DIR, "MainConfig", cfg, &error)) << error;
  EXPECT_EQ(cfg.uiColors.size(), 10u);
  EXPECT_EQ(cfg.wallNum, 18);
  EXPECT_FLOAT_EQ(cfg.currentRadius, cfg.StartRadius);
  EXPECT_GT(cfg.MoveTime, 0.0f);
}

TEST(MainConfig, IndexPastOrBeforeAnArrayGivesTheFirstMaterial) {
  MainConfig cfg;
  std::string error;
  ASSERT_TRUE(LoadTable(SKYHULL_DATA_DIR, "MainConfig", cfg, &error)) << error;
  const int32_t n = static_cast<int32_t>(cfg.foodMats.size());
  // n is the size of foodMats but is used for all five lookups, so the other arrays must not be
  // longer for it to count as past their end. It is the first invalid index; -1 covers the other
  // side.
  for (int32_t index : {n, n + 5, -1}) {
    EXPECT_EQ(cfg.GetFoodMaterial(index), cfg.foodMats[0]) << index;
    EXPECT_EQ(cfg.GetMaterial(index), cfg.materials[0]) << index;
    EXPECT_EQ(cfg.GetBulletMaterial(index), cfg.bulletMats[0]) << index;
    EXPECT_EQ(cfg.GetBulletTralMaterial(index), cfg.bulletTrailMats[0]) << index;
    EXPECT_EQ(cfg.GetFoodPsMaterial(index), cfg.foodPsMats[0]) << index;
  }
  EXPECT_EQ(cfg.GetMaterial(3), cfg.materials[3]);
}

TEST(MainConfig, UpdateMateralPaintsShipMaterialsWithThePalette) {
  MainConfig cfg;
  std::string error;
  ASSERT_TRUE(LoadTable(SKYHULL_DATA_DIR, "MainConfig", cfg, &error)) << error;
  // Changing the palette alone does not count as painting; UpdateMateral carries entry 2 over to
  // the ship material with the same index.
  cfg.uiColors[2].LightColor = engine::Color::magenta();
  cfg.UpdateMateral();
  EXPECT_EQ(cfg.materials[2]->color(), engine::Color::magenta());
}

TEST(MainConfig, BrokenTablesAreRefusedWithTheFieldNamed) {
  struct Case {
    const char* pointer;  // a JSON pointer into the shipped table
    nlohmann::json value;  // null: remove the field
    const char* message;
  };
  const Case cases[] = {
      {"/StartRadius", nullptr, "MainConfig.json: field \"StartRadius\" is missing (expected a number)"},
      {"/StartRadius", 4, "MainConfig.json: field \"StartRadius\" must be above 5 and at most 1000 (it is 4)"},
      {"/uiColors/3/LightColor", "blue",
       "MainConfig.json: field \"uiColors[3].LightColor\" must be a colour text \"#RRGGBB\" or \"#RRGGBBAA\""},
      {"/ReduceRadiusTime", 1.5, "MainConfig.json: field \"ReduceRadiusTime\" must be an integer"},
      {"/EndRadius", 1000, "MainConfig.json: field \"EndRadius\" must not be above StartRadius"},
  };
  for (const Case& c : cases) {
    nlohmann::json table = ShippedTable();
    nlohmann::json::json_pointer at(c.pointer);
    // A null value is the marker for removal, so this table of cases cannot express a field that
    // is present but null. Erasing needs the parent object and the last key of the pointer.
    if (c.value.is_null()) {
      table[at.parent_pointer()].erase(at.back());
    } else {
      table[at] = c.value;
    }
    MainConfig cfg;
    std::string error;
    EXPECT_FALSE(LoadTableFromText("MainConfig", table.dump(), cfg, &error)) << c.pointer;
    // The whole text is compared. Everything but the one field comes from a table that loads, so
    // the message must be about that field.
    EXPECT_EQ(error, c.message);
  }
  // Too few palette entries for the ten hosts of a match.
  nlohmann::json table = ShippedTable();
  // Removing index 9, the last of ten, leaves 9 entries: one below the minimum.
  table["foodMats"].erase(9);
  MainConfig cfg;
  std::string error;
  EXPECT_FALSE(LoadTableFromText("MainConfig", table.dump(), cfg, &error));
  EXPECT_EQ(error, "MainConfig.json: field \"foodMats\" must hold at least 10 entries (it holds 9)");
}

}  // namespace

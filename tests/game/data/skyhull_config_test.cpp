// The ship table: the selected skin, unlock flags, lookups and loading.
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "framework/event/event_const.h"
#include "game/data/table_loader.h"
#include "game/ships/ship_fixture.h"
#include "game/data/skyhull_config.h"
#include "support/engine_fixture.h"

using EventDispatchSync::EventConst;
using skyhull_test::EventRecorder;

namespace {

// The shipped table is kept in two forms: as JSON, which the fault test copies and damages, and
// loaded into cfg for the lookups. Expectations about rows therefore follow the shipped file, and
// editing that file can change what these tests see.
class SkyhullConfigTest : public skyhull_test::EngineTest {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(SKYHULL_DATA_DIR) + "/tables/SkyhullConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    // The parser throws on text that is not JSON, including the empty text an unreadable file
    // leaves, so the test stops here in that case.
    shipped = nlohmann::json::parse(text.str());
    std::string error;
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
    // half-filled cfg.
    ASSERT_TRUE(LoadTableFromText("SkyhullConfig", shipped.dump(), cfg, &error)) << error;
  }
  // Loads into a new object and returns the message; a load that succeeds is itself recorded as a
  // failure.
  std::string LoadError(const nlohmann::json& j) {
    SkyhullConfig fresh;
    std::string error;
    EXPECT_FALSE(LoadTableFromText("SkyhullConfig", j.dump(), fresh, &error));
    return error;
  }

  nlohmann::json shipped;
  SkyhullConfig cfg;
};

TEST_F(SkyhullConfigTest, ShippedTableHasSixSkinsWithAColourForEveryPaletteEntry) {
  ASSERT_GE(cfg.SkyhullConfigStructs.size(), 6u);
  for (const SkyhullConfigStruct& row : cfg.SkyhullConfigStructs) {
    EXPECT_GE(row.materials.size(), 10u);
    EXPECT_GT(row.moveStructs.turnSpeedFactor, 0);
  }
  EXPECT_EQ(cfg.GetPlayerPath(), "Game/Skyhull/SkyhullPlayer");
}

TEST_F(SkyhullConfigTest, CurrentIndexIsClampedToTheRowsAndAnnounced) {
  EventRecorder<int32_t> skin(EventConst::UpdateSkinIndex);
  // Taken from the row count, so the case last + 4 stays out of range when skins are added.
  const int32_t last = static_cast<int32_t>(cfg.SkyhullConfigStructs.size()) - 1;
  const std::pair<int32_t, int32_t> cases[] = {{-3, 0}, {2, 2}, {last + 4, last}};
  for (auto [set, stored] : cases) {
    cfg.SkyhullCurrentIndex(set);
    // The getter, the preferences and the event must agree on the clamped index; listeners get 0
    // for a request of -3, not the request.
    EXPECT_EQ(cfg.SkyhullCurrentIndex(), stored);
    EXPECT_EQ(engine.prefs().GetInt("SkyhullCurrentIndex"), stored);
    ASSERT_FALSE(skin.values.empty());
    EXPECT_EQ(skin.values.back(), stored);
  }
  // Relies on the loop's final case having left the last row selected.
  EXPECT_EQ(cfg.GetSkinPath(), cfg.SkyhullConfigStructs[static_cast<size_t>(last)].skinPath);
}

// The lock state lives in the preferences under the skin's own key, 1 for unlocked, and a key that
// was never written must read as locked.
TEST_F(SkyhullConfigTest, SkinNeverWrittenReadsLocked) {
  AirSkinCfg& skin = cfg.SkyhullConfigStructs[3].airSkinCfg;
  EXPECT_FALSE(skin.isUnLock());
  skin.isUnLock(true);
  EXPECT_TRUE(skin.isUnLock());
  EXPECT_EQ(engine.prefs().GetInt(skin.key), 1);
  skin.isUnLock(false);
  EXPECT_FALSE(skin.isUnLock());
}

// Index 10 is outside only while row 1 holds exactly ten materials; an eleventh would turn that
// lookup into a hit. The three failed lookups log one line each and the good one logs none, which
// gives the count of 3.
TEST_F(SkyhullConfigTest, MaterialLookupOutsideTheTableIsNullAndLogged) {
  skyhull_test::LogCapture log;
  EXPECT_TRUE(cfg.GetMaterial(1, 4) == cfg.SkyhullConfigStructs[1].materials[4]);
  EXPECT_EQ(cfg.GetMaterial(1, 10), nullptr);
  EXPECT_EQ(cfg.GetMaterial(-1, 0), nullptr);
  EXPECT_EQ(cfg.GetMaterial(99, 0), nullptr);
  EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(SkyhullConfigTest, FaultsNameTheFileTheFieldAndTheExpectation) {
  struct Case {
    void (*edit)(nlohmann::json&);
    const char* field;
  };
  const Case cases[] = {
      {[](nlohmann::json& j) { j.erase("ChildPath"); }, "\"ChildPath\""},
      {[](nlohmann::json& j) { j["camYLimit"] = {30}; }, "\"camYLimit\""},
      {[](nlohmann::json& j) { j["AirChildFoodRate"] = 120; }, "\"AirChildFoodRate\""},
      {[](nlohmann::json& j) { j["SkyhullConfigStructs"] = nlohmann::json::array(); }, "\"SkyhullConfigStructs\""},
      {[](nlohmann::json& j) { j["SkyhullConfigStructs"][2]["materials"].erase(0); },
       "\"SkyhullConfigStructs[2].materials\""},
      {[](nlohmann::json& j) { j["SkyhullConfigStructs"][0]["moveStructs"]["turnSpeedFactor"] = 0; },
       "\"SkyhullConfigStructs[0].moveStructs.turnSpeedFactor\""},
      {[](nlohmann::json& j) { j["SkyhullConfigStructs"][1]["airSkinCfg"]["UnlockLevel"] = "two"; },
       "\"SkyhullConfigStructs[1].airSkinCfg.UnlockLevel\""},
  };
  for (const Case& c : cases) {
    // Damaging a fresh copy keeps the faults apart, so each message can only come from its own
    // edit.
    nlohmann::json j = shipped;
    c.edit(j);
    const std::string error = LoadError(j);
    EXPECT_NE(error.find("SkyhullConfig.json"), std::string::npos) << error;
    // The expected names carry their quotes, so the message must give the full path of the field
    // and not merely contain its last part.
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

}  // namespace

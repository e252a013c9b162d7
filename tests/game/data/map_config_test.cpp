// MapConfig: the selection, unlock flags and records in the preference store.
#include "game/data/map_config.h"

#include <gtest/gtest.h>

#include "engine/prefs/prefs_store.h"
#include "game/data/table_loader.h"
#include "support/engine_fixture.h"

namespace {

// Checks that map choice, unlock flags and best records pass through the preference store under
// keys derived from the map's index. Tests write through MapConfig and read the store directly, or
// the other way round, so both the stored value and the getter are covered. SetUp demands three
// maps because the record test selects index 2.
class MapConfigTest : public skyhull_test::EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadTable(SKYHULL_DATA_DIR, "MapConfig", maps, &error)) << error;
    ASSERT_GE(maps.MapStructs.size(), 3u);
  }
  MapConfig maps;
};

TEST_F(MapConfigTest, SelectionPastTheLastMapStoresTheLastIndex) {
  const int32_t last = static_cast<int32_t>(maps.MapStructs.size()) - 1;
  struct Case {
    int32_t set, stored;
  };
  // Values are clamped before they are stored: last + 4 is saved as last and -2 as 0, so the store
  // itself never receives the invalid number from the setter.
  for (Case c : {Case{1, 1}, Case{last + 4, last}, Case{-2, 0}}) {
    maps.MapSelectIndex(c.set);
    EXPECT_EQ(engine.prefs().GetInt("MapSelectIndex"), c.stored) << c.set;
    EXPECT_EQ(maps.MapSelectIndex(), c.stored);
    EXPECT_EQ(&maps.GetCurrentMapStruct(), &maps.MapStructs[static_cast<size_t>(c.stored)]);
  }
  // A stored index from a larger table of an earlier version still names a real map.
  engine.prefs().SetInt("MapSelectIndex", 40);
  // The 40 went into the store without passing the setter, so the getter has to clamp on its own.
  EXPECT_EQ(maps.MapSelectIndex(), last);
}

TEST_F(MapConfigTest, RecordOnlyRises) {
  maps.MapSelectIndex(2);
  maps.SetRecordBestChildCount(30);
  EXPECT_EQ(engine.prefs().GetInt("MapStructs2record"), 30);
  // An equal, a smaller and a negative count all leave 30 in place; only 31 replaces it. The
  // record belongs to the selected map, so map 0 stays at 0.
  for (int32_t lower : {30, 12, -1}) {
    maps.SetRecordBestChildCount(lower);
    EXPECT_EQ(maps.MapStructs[2].BestRecord(), 30) << lower;
  }
  maps.SetRecordBestChildCount(31);
  EXPECT_EQ(maps.MapStructs[2].BestRecord(), 31);
  EXPECT_EQ(maps.MapStructs[0].BestRecord(), 0);
}

TEST_F(MapConfigTest, UnlockFlagIsStoredUnderTheMapKey) {
  EXPECT_FALSE(maps.MapStructs[1].isUnLock());
  maps.MapStructs[1].isUnLock(true);
  EXPECT_EQ(engine.prefs().GetInt("MapStructs1"), 1);
  EXPECT_TRUE(maps.MapStructs[1].isUnLock());
  maps.MapStructs[1].isUnLock(false);
  EXPECT_FALSE(maps.MapStructs[1].isUnLock());
}

TEST_F(MapConfigTest, OnMapWritesIndexKeysAndRowsWithoutKeyGetThem) {
  MapConfig t;
  std::string error;
  ASSERT_TRUE(LoadTableFromText("MapConfig", R"({"MapStructs": [
      {"UnlockLevel": 0, "path": "G", "shopSprite": "", "FoodNum": 1, "AddFoodNum": 1},
      {"key": "odd", "UnlockLevel": 0, "path": "G", "shopSprite": "", "FoodNum": 1, "AddFoodNum": 1}]})",
                                t, &error)) << error;
  // Loading fills in a key only where the row has none, whereas OnMap overwrites every key, even
  // "odd". Since the key names the stored flags and records, changing it changes which entries a
  // map reads.
  EXPECT_EQ(t.MapStructs[0].key, "MapStructs0");
  EXPECT_EQ(t.MapStructs[1].key, "odd");
  t.OnMap();
  EXPECT_EQ(t.MapStructs[1].key, "MapStructs1");

  EXPECT_FALSE(LoadTableFromText("MapConfig", R"({"MapStructs": []})", t, &error));
  EXPECT_EQ(error, "MapConfig.json: field \"MapStructs\" must hold at least 1 entry (it holds 0)");
  EXPECT_FALSE(LoadTableFromText("MapConfig", R"({"MapStructs": [{"UnlockLevel": 0, "path": "G",
      "shopSprite": "", "FoodNum": -4, "AddFoodNum": 1}]})", t, &error));
  EXPECT_EQ(error, "MapConfig.json: field \"MapStructs[0].FoodNum\" must be from 0 to 10000 (it is -4)");
}

}  // namespace

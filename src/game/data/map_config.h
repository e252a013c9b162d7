// MapConfig: the map table (ground template, food amounts, unlock level per map). The selected
// map, each map's unlock flag and its best record live in the preference store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TableNode;

struct MapStruct {
  std::string key;  // preference key: "MapStructs" + the map's index
  int32_t UnlockLevel = 0;
  std::string path;        // asset key of the ground template
  std::string shopSprite;  // picture key for the map picker
  int32_t FoodNum = 0;     // floor food laid when the hall builds the world
  int32_t AddFoodNum = 0;  // base amount of the refill during a match

  // Stored 1 under `key`.
  bool isUnLock() const;
  void isUnLock(bool value);
  // The highest child count the player ended a match with on this map ("<key>record").
  int32_t BestRecord() const;
  void BestRecord(int32_t value);
};

class MapConfig {
 public:
  std::vector<MapStruct> MapStructs;

  // The stored "MapSelectIndex", kept inside the table: a stored index past the last map (the
  // table shrank between runs) reads as the last map, a negative one as map 0.
  int32_t MapSelectIndex() const;
  // Stores `value`, lowered to the last index if larger (raised to 0 if negative).
  void MapSelectIndex(int32_t value);
  // The selected map; a table is never empty once loaded.
  const MapStruct& GetCurrentMapStruct() const;
  MapStruct& GetCurrentMapStruct();
  // Raises the current map's best record to `count` if it is higher.
  void SetRecordBestChildCount(int32_t count);
  // Designer operation: every map's key becomes "MapStructs" + its index.
  void OnMap();

  // Reads MapConfig.json: at least one map; a map without "key" gets its index key.
  void FromJson(const TableNode& root);
};

// MapConfig: the map table's stored selection, unlock flags and records, and its loading.
#include "game/data/map_config.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "game/data/table_loader.h"

namespace {
constexpr const char* kSelectKey = "MapSelectIndex";
// The store is fetched through the engine on each call instead of being kept in a static, so no
// call may come before Engine::Get() can answer.
engine::PrefsStore& Prefs() { return engine::Engine::Get().prefs(); }
}  // namespace

// An absent entry reads as 0, so a map counts as locked until 1 is stored under its key. The key
// must therefore be set before the flag is asked for.
bool MapStruct::isUnLock() const { return Prefs().GetInt(key, 0) == 1; }
void MapStruct::isUnLock(bool value) { Prefs().SetInt(key, value ? 1 : 0); }
int32_t MapStruct::BestRecord() const { return Prefs().GetInt(key + "record", 0); }
void MapStruct::BestRecord(int32_t value) { Prefs().SetInt(key + "record", value); }

int32_t MapConfig::MapSelectIndex() const {
  int32_t stored = Prefs().GetInt(kSelectKey, 0);
  // With an empty table `last` is -1 and the first test lowers the stored 0 to -1. The final line
  // lifts it back to 0, so the upper bound has to be applied before the lower one. With three maps
  // a stored 5 reads as 2.
  int32_t last = static_cast<int32_t>(MapStructs.size()) - 1;
  if (stored > last) stored = last;
  return stored < 0 ? 0 : stored;
}

void MapConfig::MapSelectIndex(int32_t value) {
  int32_t last = static_cast<int32_t>(MapStructs.size()) - 1;
  if (value > last) value = last;
  if (value < 0) value = 0;
  Prefs().SetInt(kSelectKey, value);
}

const MapStruct& MapConfig::GetCurrentMapStruct() const {
  static const MapStruct kNone;
  if (MapStructs.empty()) return kNone;
  return MapStructs[static_cast<size_t>(MapSelectIndex())];
}

MapStruct& MapConfig::GetCurrentMapStruct() {
  static MapStruct none;
  // The shared fallback is reset on every call, so whatever an earlier caller wrote into it does
  // not reach the next one.
  if (MapStructs.empty()) return none = MapStruct{};
  return MapStructs[static_cast<size_t>(MapSelectIndex())];
}

void MapConfig::SetRecordBestChildCount(int32_t count) {
  if (MapStructs.empty()) return;
  MapStruct& map = GetCurrentMapStruct();
  // With 12 stored, a count of 9 changes nothing and 15 replaces it. An unset record reads as 0,
  // so a count of 0 is not written.
  if (map.BestRecord() < count) map.BestRecord(count);
}

void MapConfig::OnMap() {
  // The key is also the preference key, so a map whose key changes here no longer finds the unlock
  // flag and record stored under its former key.
  for (size_t i = 0; i < MapStructs.size(); ++i) MapStructs[i].key = "MapStructs" + std::to_string(i);
}

void MapConfig::FromJson(const TableNode& root) {
  std::vector<MapStruct> maps;
  root.ObjectArray("MapStructs", 1, [&](const TableNode& row, size_t i) {
    MapStruct map;
    // The index key is set first and replaced only if the row brings its own.
    map.key = "MapStructs" + std::to_string(i);
    if (row.Has("key")) row.String("key", map.key);
    namespace range = table_range::map_config;
    row.Int(range::UnlockLevel, map.UnlockLevel);
    row.String("path", map.path);
    row.String("shopSprite", map.shopSprite);
    row.Int(range::FoodNum, map.FoodNum);
    row.Int(range::AddFoodNum, map.AddFoodNum);
    row.Check(!map.key.empty(), "key", "must not be empty");
    row.Check(!map.path.empty(), "path", "must name the ground template");
    maps.push_back(std::move(map));
  });
  // Rows are collected aside, so a failed read leaves the previous table in place.
  if (root.ok()) MapStructs = std::move(maps);
}

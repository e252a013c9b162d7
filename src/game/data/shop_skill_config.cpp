// ShopSkillConfig: stored upgrade levels, table lookups and loading.
#include "game/data/shop_skill_config.h"

#include <algorithm>
#include <functional>

#include "engine/platform/log.h"
#include "game/data/table_loader.h"
#include "game/data/stored_read.h"

namespace {

// What a lookup answers when there is nothing to look up (an unknown upgrade, an empty table).
const ShopSkillConfig::SkillProperty kNoSkill{};

int32_t LastIndex(const std::vector<ShopSkillConfig::SkillProperty>& table) {
  // An empty table answers 0 just like a table of one entry. That keeps the upper bound of the
  // clamps below from falling under their lower bound, which std::clamp does not allow, but it
  // means that code indexing a table must test for emptiness itself.
  return std::max(0, static_cast<int32_t>(table.size()) - 1);
}

void WarnUnknown(ShopSkillType type) {
  engine::Log::Warning("ShopSkillConfig: unknown upgrade " + std::to_string(static_cast<int32_t>(type)));
}

}  // namespace

// The clamp shapes the returned number and this method does not store it. With a stored 6 and a
// table of four entries the answer is 3.
int32_t ShopSkillConfig::StoredIndex(OrvBasic::Common::SInt& stored, const char* key,
                                     const std::vector<SkillProperty>& table) const {
  return std::clamp(ReadStored(stored, prefs_, key).Value(), 0, LastIndex(table));
}

int32_t ShopSkillConfig::StoreIndex(OrvBasic::Common::SInt& stored, const char* key,
                                    const std::vector<SkillProperty>& table, int32_t value) {
  const int32_t index = std::clamp(value, 0, LastIndex(table));
  ReadStored(stored, prefs_, key).Value(index);
  // The clamped index is returned so that callers report what was stored, not what was asked for:
  // 7 on a table of five entries stores and returns 4.
  return index;
}

int32_t ShopSkillConfig::SkillAttackRangeIndex() const { return StoredIndex(rangeIndex_, "SAttackRC", SkillAttackRanges); }

void ShopSkillConfig::SkillAttackRangeIndex(int32_t value) {
  const int32_t stored = StoreIndex(rangeIndex_, "SAttackRC", SkillAttackRanges, value);
  // An empty std::function throws when called, hence the test. The call comes after the store, so
  // a receiver that reads the level back gets the new one. It is also made when the clamp left the
  // level as it was.
  if (levelStored) levelStored(ShopSkillType::SkillAttackRange, stored);
}

int32_t ShopSkillConfig::SkillAttackRateIndex() const { return StoredIndex(rateIndex_, "SARateC", SkillAttackRates); }

void ShopSkillConfig::SkillAttackRateIndex(int32_t value) {
  const int32_t stored = StoreIndex(rateIndex_, "SARateC", SkillAttackRates, value);
  if (levelStored) levelStored(ShopSkillType::SkillAttackRate, stored);
}

int32_t ShopSkillConfig::SkillOfflineRewardIndex() const {
  // This key differs from the range key "SAttackRC" by a single letter. The two must stay
  // distinct, or both upgrades would share one stored level.
  return StoredIndex(offlineIndex_, "SAttachRC", SkillOfflineRewardRanges);
}

// Unlike the range and rate setters, this one drops the stored index and does not call
// levelStored.
void ShopSkillConfig::SkillOfflineRewardIndex(int32_t value) {
  StoreIndex(offlineIndex_, "SAttachRC", SkillOfflineRewardRanges, value);
}

// The pointer refers to the member itself, so it follows a reload of the table, while references
// to its entries do not. An enum value outside the cases leaves the switch, is logged and yields
// null, which callers must test for.
const std::vector<ShopSkillConfig::SkillProperty>* ShopSkillConfig::Table(ShopSkillType type) const {
  switch (type) {
    case ShopSkillType::SkillAttackRange:
      return &SkillAttackRanges;
    case ShopSkillType::SkillAttackRate:
      return &SkillAttackRates;
    case ShopSkillType::SkillOfflineReward:
      return &SkillOfflineRewardRanges;
  }
  WarnUnknown(type);
  return nullptr;
}

// The index is 64 bits wide so that callers can add an offset to a 32-bit level without overflow
// before the clamp brings it back into the table. The returned reference points into the vector
// and ends with the next successful load, or with any edit that moves the entries.
const ShopSkillConfig::SkillProperty& ShopSkillConfig::Entry(const std::vector<SkillProperty>& table,
                                                             int64_t index) const {
  if (table.empty()) return kNoSkill;
  return table[static_cast<size_t>(std::clamp<int64_t>(index, 0, LastIndex(table)))];
}

int32_t ShopSkillConfig::GetCurentIndex(ShopSkillType type) const {
  switch (type) {
    case ShopSkillType::SkillAttackRange:
      return SkillAttackRangeIndex();
    case ShopSkillType::SkillAttackRate:
      return SkillAttackRateIndex();
    case ShopSkillType::SkillOfflineReward:
      return SkillOfflineRewardIndex();
  }
  WarnUnknown(type);
  return 0;
}

bool ShopSkillConfig::IsMaxIndex(ShopSkillType type) const {
  const std::vector<SkillProperty>* table = Table(type);
  // The null test must come first because the table is dereferenced next. An empty table has no
  // last level and answers false, although its current index is 0. With five entries index 4 gives
  // 5 == 5, and a table of one entry is at its maximum from the start.
  return table != nullptr && !table->empty() && GetCurentIndex(type) + 1 == static_cast<int32_t>(table->size());
}

const ShopSkillConfig::SkillProperty& ShopSkillConfig::GetCurrentSkill(ShopSkillType type) const {
  const std::vector<SkillProperty>* table = Table(type);
  // For an unknown type Table has already logged the warning and GetCurentIndex is not reached, so
  // the log gets one line and not two.
  return table != nullptr ? Entry(*table, GetCurentIndex(type)) : kNoSkill;
}

const ShopSkillConfig::SkillProperty& ShopSkillConfig::GetNextSkill(ShopSkillType type) const {
  const std::vector<SkillProperty>* table = Table(type);
  // In a table of five entries, level index 4 asks for 5 and gets entry 4 again, so a caller that
  // must tell the last level apart needs IsMaxIndex.
  return table != nullptr ? Entry(*table, int64_t{GetCurentIndex(type)} + 1) : kNoSkill;
}

// This is the goldValue of the entry after the current one. The price of the upgrade on offer is
// the current entry's goldValue, which comes from GetCurrentSkill.
int64_t ShopSkillConfig::GetNextCurrent(ShopSkillType type) const { return GetNextSkill(type).goldValue; }

const ShopSkillConfig::SkillProperty& ShopSkillConfig::GetBotSkill(ShopSkillType type) const {
  const std::vector<SkillProperty>* table = Table(type);
  // With an offset of 2 and five entries, a player at index 1 faces bots at 3, and a player at
  // index 3 asks for 5 and gets 4.
  return table != nullptr ? Entry(*table, int64_t{GetCurentIndex(type)} + botIndexOfsset) : kNoSkill;
}

// No gold is tested or taken here, so paying is up to the caller. At the last level the setter
// clamps the raised index back and stores the same level again.
void ShopSkillConfig::UpgradeShopSkill(ShopSkillType type) {
  // The stored index never passes the last entry, so + 1 cannot overflow.
  switch (type) {
    case ShopSkillType::SkillAttackRange:
      SkillAttackRangeIndex(SkillAttackRangeIndex() + 1);
      return;
    case ShopSkillType::SkillAttackRate:
      SkillAttackRateIndex(SkillAttackRateIndex() + 1);
      return;
    case ShopSkillType::SkillOfflineReward:
      SkillOfflineRewardIndex(SkillOfflineRewardIndex() + 1);
      return;
  }
  WarnUnknown(type);
}

// Only goldValue is read with a range. The meaning of value and value2 depends on the table, so
// whoever calls this checks them afterwards, as readLevels does here and the bot table does for
// its two skills.
void ShopSkillConfig::SkillProperty::FromJson(const TableNode& node) {
  node.Float("value", value);
  node.Float("value2", value2);
  node.Int64(table_range::shop_skill_config::goldValue, goldValue);
  node.String("descript", descript);
}

void ShopSkillConfig::FromJson(const TableNode& root) {
  namespace range = table_range::shop_skill_config;
  root.Float(range::bulletMaxSpeed, bulletMaxSpeed);

  // Reads one level table into a local list and hands each entry to `check`, which applies the
  // bounds of that table. `out` is replaced only while root is still ok, so a failed list does not
  // overwrite the levels in use.
  auto readLevels = [&root](const char* name, std::vector<SkillProperty>& out,
                            const std::function<void(const TableNode&, const SkillProperty&)>& check) {
    std::vector<SkillProperty> levels;
    root.ObjectArray(name, 1, [&](const TableNode& node, size_t) {
      SkillProperty level;
      level.FromJson(node);
      // Bounds are tested only on an entry that was read properly. Otherwise a default 0 left by a
      // failed read could be reported a second time as out of range.
      if (node.ok()) check(node, level);
      levels.push_back(std::move(level));
    });
    if (root.ok()) out = std::move(levels);
  };
  // The player's searchlight takes the scale (width - 0.8, 2, length - 0.8): both above 0.8.
  auto inRange = [](const TableNode& node, float value, const TableRange& range) {
    node.InRange(range.name, value, range);
  };
  readLevels("SkillAttackRanges", SkillAttackRanges, [&](const TableNode& node, const SkillProperty& level) {
    inRange(node, level.value, range::RangeWidth);
    inRange(node, level.value2, range::RangeLength);
  });
  readLevels("SkillAttackRates", SkillAttackRates, [&](const TableNode& node, const SkillProperty& level) {
    inRange(node, level.value, range::BulletSpeed);
    inRange(node, level.value2, range::BulletAcceleration);
  });
  root.Int(range::OfflineTimeMin, OfflineTimeMin);
  // The comparison needs both limits, so the minimum is read first and the test is skipped if the
  // maximum could not be read. Equal limits pass.
  if (root.Int(range::OfflineTimeMax, OfflineTimeMax)) {
    root.Check(OfflineTimeMax >= OfflineTimeMin, "OfflineTimeMax", "must not be below OfflineTimeMin");
  }
  readLevels("SkillOfflineRewardRanges", SkillOfflineRewardRanges, [&](const TableNode& node, const SkillProperty& level) {
    inRange(node, level.value, range::OfflineGold);
    inRange(node, level.value2, range::OfflineUnused);
  });
  root.Int(range::botIndexOfsset, botIndexOfsset);
}

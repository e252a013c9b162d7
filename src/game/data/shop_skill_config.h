// ShopSkillConfig: the three shop upgrades the player buys with gold in the hall (searchlight
// size, bullet speed, offline reward). The level tables are designer data; the player's
// current level of each lives in the preference store (every get reads it, every set writes
// it). Level k, shown as "Level k", is entry k - 1; the current entry's goldValue is the price
// of the next level, so a table of N entries offers N - 1 purchases.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "storage/prefs_storage.h"
#include "storage/s_values.h"

class TableNode;

enum class ShopSkillType : int32_t {
  SkillAttackRange = 0,    // value: searchlight width, value2: searchlight length
  SkillAttackRate = 1,     // value: initial bullet speed, value2: bullet acceleration
  SkillOfflineReward = 2,  // value: gold per 5 whole minutes offline (truncated)
};

class ShopSkillConfig {
 public:
  // One level of an upgrade; bots describe their range and fire skills with it too.
  struct SkillProperty {
    float value = 0.0f;
    float value2 = 0.0f;
    int64_t goldValue = 0;  // price of the next level while this one is current
    std::string descript;   // for designers

    // Reads value, value2, goldValue (not negative) and descript from a table node.
    void FromJson(const TableNode& node);
  };

  ShopSkillConfig() = default;
  ShopSkillConfig(const ShopSkillConfig&) = delete;
  ShopSkillConfig& operator=(const ShopSkillConfig&) = delete;

  float bulletMaxSpeed = 20.0f;  // top speed of every bullet, the player's and the bots'
  std::vector<SkillProperty> SkillAttackRanges;
  std::vector<SkillProperty> SkillAttackRates;
  int32_t OfflineTimeMin = 0;  // minutes: the shortest absence that pays
  int32_t OfflineTimeMax = 0;  // minutes: the longest absence paid for
  std::vector<SkillProperty> SkillOfflineRewardRanges;
  int32_t botIndexOfsset = 2;  // how many levels above the player's a bot's skill is
  // Told the stored level after the range or rate level is stored (the run sends its
  // statistics event from here).
  std::function<void(ShopSkillType type, int32_t level)> levelStored;

  // Stored level indices, from 0, kept inside their tables: a value past the last entry
  // becomes the last, a negative one 0 (also when read, should the table have shrunk).
  // Storing the range or rate level sends its statistics event with the stored value.
  int32_t SkillAttackRangeIndex() const;  // "SAttackRC"
  void SkillAttackRangeIndex(int32_t value);
  int32_t SkillAttackRateIndex() const;  // "SARateC"
  void SkillAttackRateIndex(int32_t value);
  int32_t SkillOfflineRewardIndex() const;  // "SAttachRC"
  void SkillOfflineRewardIndex(int32_t value);

  // For a value outside ShopSkillType these answer 0, false or the empty record (all zero),
  // and UpgradeShopSkill changes nothing.
  int32_t GetCurentIndex(ShopSkillType type) const;
  // True at the last level.
  bool IsMaxIndex(ShopSkillType type) const;
  const SkillProperty& GetCurrentSkill(ShopSkillType type) const;
  // The entry after the current one, the last entry at the last level.
  const SkillProperty& GetNextSkill(ShopSkillType type) const;
  int64_t GetNextCurrent(ShopSkillType type) const;
  // The entry botIndexOfsset levels above the current one, the last entry past the table.
  const SkillProperty& GetBotSkill(ShopSkillType type) const;
  // One level up, through the stored index (so the clamp and the statistics event apply).
  void UpgradeShopSkill(ShopSkillType type);

  // Reads ShopSkillConfig.json: every field above; each table at least one entry.
  void FromJson(const TableNode& root);

 private:
  // The table and stored index of `type`; null for a value outside ShopSkillType.
  const std::vector<SkillProperty>* Table(ShopSkillType type) const;
  int32_t StoredIndex(OrvBasic::Common::SInt& stored, const char* key, const std::vector<SkillProperty>& table) const;
  int32_t StoreIndex(OrvBasic::Common::SInt& stored, const char* key, const std::vector<SkillProperty>& table,
                     int32_t value);
  const SkillProperty& Entry(const std::vector<SkillProperty>& table, int64_t index) const;

  mutable OrvBasic::Common::PrefsStorage prefs_;
  mutable OrvBasic::Common::SInt rangeIndex_;
  mutable OrvBasic::Common::SInt rateIndex_;
  mutable OrvBasic::Common::SInt offlineIndex_;
};

// SkyhullAIConfig: the bot table. Difficulty rows say how a bot plays (when it may attack, how
// far it looks, when it gives up or flees, its searchlight and bullets); level rows say, for
// each player difficulty level, which difficulty row each of the nine bots of a match gets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "game/data/shop_skill_config.h"

class TableNode;

// One difficulty row.
struct SkyhullAIConfigStruct {
  std::string LeveKey;                 // the row's name, a heading in the tuning panel
  float CanGotoAttackTime = 0.0f;      // match seconds up to which an attack is given up at once
  float GotoAttackDelayTime = 0.0f;    // seconds of idling or eating before an attack may start
  float ForeachAttackRadius = 0.0f;    // enemies closer than this are attack candidates
  engine::Vector2 ForeachAttackAngle;  // bearing window (min, max) of an attack, degrees
  engine::Vector2 RunAwayAngle;        // bearing window (min, max) a chased target must stay in
  float RunAwayDelayTimer = 0.0f;      // the bearing window is tested once a chase lasted this long
  float MaxAttackTimer = 0.0f;         // longest chase
  float AttackChildCounts = 0.0f;      // at or below this many children the bot stops attacking
  float ForeachFoodRadius = 0.0f;      // radius in which a new food target is looked for
  int32_t EatFoodChildCount = 0;       // at or below this many children an idle bot goes eating
  float RunRadius = 0.0f;              // more than one enemy this close makes an attacker flee
  ShopSkillConfig::SkillProperty FireSkill;   // value: bullet start speed, value2: acceleration
  ShopSkillConfig::SkillProperty RangeSkill;  // value: searchlight width, value2: length (before -0.8)
};

// One player difficulty level: the difficulty row index of each bot, in spawn order.
struct AiLevelIndexStruct {
  std::vector<int32_t> AiLevelIndex;
};

// Marks a designer field with the path of its level data. Nothing in the game reads it.
class AILevelInfoAttribute {
 public:
  explicit AILevelInfoAttribute(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class SkyhullAIConfig {
 public:
  // A match has nine bots: every level row names a difficulty for each of them.
  static constexpr int32_t kBotsPerMatch = 9;
  // The tuning panel's bot page shows rows 0 to 2.
  static constexpr int32_t kMinDifficultyRows = 3;

  std::vector<SkyhullAIConfigStruct> SkyhullAIConfigStructs;
  std::vector<AiLevelIndexStruct> AiLevelIndexStructs;

  // The difficulty row index of the `botIndex`-th bot spawned (from 0) at player level `level`.
  // The table is validated at load, but the tuning panel edits it in place, so the lookup is
  // mended where it would leave the table (logged): the level is clamped to the level rows,
  // the bot index to the row's entries, and the entry to the difficulty rows. 0 when either
  // table is empty.
  int32_t GetBotRowIndex(int32_t level, int32_t botIndex) const;
  // Difficulty row `index`, or null (logged) outside the table.
  SkyhullAIConfigStruct* GetRow(int32_t index);
  const SkyhullAIConfigStruct* GetRow(int32_t index) const;

  // Reads SkyhullAIConfig.json: at least kMinDifficultyRows difficulty rows with every field,
  // windows with min <= max, no negative radius or time, and at least one level row whose
  // entries (kBotsPerMatch or more) are all valid difficulty row indices.
  void FromJson(const TableNode& root);
};

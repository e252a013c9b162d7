// SkyhullAIConfig: reading and checking the bot table, and the mended difficulty lookup.
#include "game/data/skyhull_ai_config.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/platform/log.h"
#include "game/data/table_loader.h"

namespace {

// A 2-vector written as [x, y], with x <= y: a window of bearings (min, max).
bool ReadWindow(const TableNode& node, const TableRange& range, engine::Vector2& out) {
  std::vector<float> values;
  // The array read asks for at least two numbers and the next check for exactly two, so both
  // elements exist when they are compared. `out` is written only after every test has passed: [10,
  // 5] is refused and leaves it alone, while [10, 10] is accepted.
  if (!node.FloatArray(range, 2, values)) return false;
  if (!node.Check(values.size() == 2, range.name, "must hold exactly 2 numbers [min, max]")) return false;
  if (!node.Check(values[0] <= values[1], range.name, "must have min <= max (degrees)")) return false;
  out = {values[0], values[1]};
  return true;
}

// The results of the single reads are not tested here. FromJson looks at root.ok() after all rows
// have been read and drops the whole list on a failure.
void ReadRow(const TableNode& node, SkyhullAIConfigStruct& row) {
  namespace range = table_range::ai_config;
  node.String("LeveKey", row.LeveKey);
  node.Float(range::CanGotoAttackTime, row.CanGotoAttackTime);
  node.Float(range::GotoAttackDelayTime, row.GotoAttackDelayTime);
  node.Float(range::ForeachAttackRadius, row.ForeachAttackRadius);
  ReadWindow(node, range::ForeachAttackAngle, row.ForeachAttackAngle);
  ReadWindow(node, range::RunAwayAngle, row.RunAwayAngle);
  node.Float(range::RunAwayDelayTimer, row.RunAwayDelayTimer);
  node.Float(range::MaxAttackTimer, row.MaxAttackTimer);
  node.Float(range::AttackChildCounts, row.AttackChildCounts);
  node.Float(range::ForeachFoodRadius, row.ForeachFoodRadius);
  node.Int(range::EatFoodChildCount, row.EatFoodChildCount);
  node.Float(range::RunRadius, row.RunRadius);
  TableNode fire = node.Object("FireSkill");
  row.FireSkill.FromJson(fire);
  // SkillProperty::FromJson reads value and value2 without bounds, so the bot's limits are applied
  // here, and only to a skill that was read properly.
  if (fire.ok()) {
    fire.InRange(range::FireSpeed.name, row.FireSkill.value, range::FireSpeed);
    fire.InRange(range::FireAcceleration.name, row.FireSkill.value2, range::FireAcceleration);
  }
  TableNode light = node.Object("RangeSkill");
  row.RangeSkill.FromJson(light);
  if (light.ok()) {
    // The searchlight takes the scale (width - 0.8, 2, length - 0.8).
    light.InRange(range::RangeWidth.name, row.RangeSkill.value, range::RangeWidth);
    light.InRange(range::RangeLength.name, row.RangeSkill.value2, range::RangeLength);
  }
}

}  // namespace

// Loads in two passes, because the entries of the level rows are indices into the difficulty rows
// and can be checked only when the number of those is known. Both members are replaced together at
// the end, so a failure in either pass keeps the old pair, whose indices belong together. A
// successful load ends the life of pointers obtained from GetRow.
void SkyhullAIConfig::FromJson(const TableNode& root) {
  std::vector<SkyhullAIConfigStruct> rows;
  root.ObjectArray("SkyhullAIConfigStructs", kMinDifficultyRows, [&rows](const TableNode& node, size_t) {
    SkyhullAIConfigStruct row;
    ReadRow(node, row);
    rows.push_back(std::move(row));
  });
  if (!root.ok()) return;

  std::vector<AiLevelIndexStruct> levels;
  const int32_t rowCount = static_cast<int32_t>(rows.size());
  root.ObjectArray("AiLevelIndexStructs", 1, [&levels, rowCount](const TableNode& node, size_t) {
    AiLevelIndexStruct level;
    if (node.IntArray("AiLevelIndex", kBotsPerMatch, level.AiLevelIndex)) {
      for (size_t i = 0; i < level.AiLevelIndex.size(); ++i) {
        const int32_t entry = level.AiLevelIndex[i];
        // With three difficulty rows the valid entries are 0 to 2, and a 3 is refused. The loop
        // stops at the first bad entry, so a level row gives at most one such message.
        if (!node.Check(entry >= 0 && entry < rowCount, "AiLevelIndex[" + std::to_string(i) + "]",
                        "must be a difficulty row index from 0 to " + std::to_string(rowCount - 1) + " (it is " +
                            std::to_string(entry) + ")"))
          break;
      }
    }
    levels.push_back(std::move(level));
  });
  if (!root.ok()) return;
  SkyhullAIConfigStructs = std::move(rows);
  AiLevelIndexStructs = std::move(levels);
}

int32_t SkyhullAIConfig::GetBotRowIndex(int32_t level, int32_t botIndex) const {
  const int32_t rowCount = static_cast<int32_t>(SkyhullAIConfigStructs.size());
  const int32_t levelCount = static_cast<int32_t>(AiLevelIndexStructs.size());
  // This must come before the clamps: with no rows the upper bound would be -1, below the lower
  // bound 0, and std::clamp is undefined for that. The 0 returned here need not be an existing
  // row, so a caller still has to expect null from GetRow.
  if (rowCount == 0 || levelCount == 0) {
    engine::Log::Warning("SkyhullAIConfig: no difficulty or level rows; bot " + std::to_string(botIndex) +
                         " takes row 0");
    return 0;
  }
  // Three clamps follow, each feeding the next. With ten level rows, nine entries in each and
  // three difficulty rows, level 12 becomes 9 and bot 9 becomes 8. If that entry holds 5, the
  // answer is 2. Each mended step logs its own warning.
  const int32_t l = std::clamp(level, 0, levelCount - 1);
  if (l != level)
    engine::Log::Warning("SkyhullAIConfig: level " + std::to_string(level) + " outside the level rows; using " +
                         std::to_string(l));
  const std::vector<int32_t>& entries = AiLevelIndexStructs[static_cast<size_t>(l)].AiLevelIndex;
  // The same guard as above for a single row: without entries the upper bound of the bot index
  // would be -1.
  if (entries.empty()) {
    engine::Log::Warning("SkyhullAIConfig: level row " + std::to_string(l) + " is empty; bot " +
                         std::to_string(botIndex) + " takes row 0");
    return 0;
  }
  const int32_t entryCount = static_cast<int32_t>(entries.size());
  const int32_t k = std::clamp(botIndex, 0, entryCount - 1);
  if (k != botIndex)
    engine::Log::Warning("SkyhullAIConfig: level row " + std::to_string(l) + " has no entry " +
                         std::to_string(botIndex) + "; using entry " + std::to_string(k));
  const int32_t entry = entries[static_cast<size_t>(k)];
  const int32_t index = std::clamp(entry, 0, rowCount - 1);
  if (index != entry)
    engine::Log::Warning("SkyhullAIConfig: level row " + std::to_string(l) + " entry " + std::to_string(k) + " is " +
                         std::to_string(entry) + ", outside the difficulty rows; using " + std::to_string(index));
  return index;
}

SkyhullAIConfigStruct* SkyhullAIConfig::GetRow(int32_t index) {
  // std::as_const selects the const overload; without it this method would call itself without
  // end. Casting the const away is allowed because this overload runs only on a non-const object.
  return const_cast<SkyhullAIConfigStruct*>(std::as_const(*this).GetRow(index));
}

// Does not clamp, unlike GetBotRowIndex: an index outside the rows gives null. The pointer leads
// into the vector, so it must not be kept across a load or a change in the number of rows.
const SkyhullAIConfigStruct* SkyhullAIConfig::GetRow(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(SkyhullAIConfigStructs.size())) {
    engine::Log::Warning("SkyhullAIConfig: no difficulty row " + std::to_string(index));
    return nullptr;
  }
  return &SkyhullAIConfigStructs[static_cast<size_t>(index)];
}

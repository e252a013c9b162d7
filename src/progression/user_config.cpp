// UserConfig: the stored profile's rules and the rewards of a match.
#include "progression/user_config.h"

#include <algorithm>
#include <limits>

#include "engine/platform/log.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/data/skyhull_ai_config.h"
#include "game/ships/ship_context.h"
#include "game/data/table_loader.h"
#include "game/data/stored_read.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();

int32_t ToInt32(int64_t v) { return static_cast<int32_t>(std::clamp(v, kInt32Min, kInt32Max)); }

// Gold never wraps around, however large the totals a tuning session produces.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

int32_t Size(const std::vector<int32_t>& table) { return static_cast<int32_t>(table.size()); }

// True when `rank` is a place of the table. Places past the table are expected (they earn
// nothing); a negative one is a caller's fault and is logged.
bool HasPlace(const std::vector<int32_t>& table, int32_t rank, const char* name) {
  if (rank >= 0 && rank < Size(table)) return true;
  if (rank < 0) engine::Log::Warning("UserConfig: place " + std::to_string(rank) + " has no " + name + " entry");
  return false;
}

// The entry of a place; a place outside the table earns nothing.
int64_t PlaceEntry(const std::vector<int32_t>& table, int32_t rank, const char* name) {
  return HasPlace(table, rank, name) ? table[rank] : 0;
}

// The entry of a kill count; more kills than the table counts pay as its last entry.
int64_t KillEntry(const std::vector<int32_t>& table, int32_t kills, const char* name) {
  if (kills >= 0 && kills < Size(table)) return table[kills];
  engine::Log::Warning(std::string("UserConfig: kill count ") + std::to_string(kills) + " is outside " + name);
  if (kills < 0 || table.empty()) return 0;
  return table.back();
}

// The requirement of the level after `level`: entry level + 1, the last entry from there on.
int32_t NeedAfter(const std::vector<int32_t>& infos, int32_t level) {
  const int32_t last = Size(infos) - 1;
  if (last < 1) return 0;
  const int64_t k = std::clamp<int64_t>(int64_t{level} + 1, 1, last);
  return infos[static_cast<size_t>(k)];
}

int32_t WrapColor(int32_t value) {
  if (value < 0) return UserConfig::kColorCount - 1;
  if (value >= UserConfig::kColorCount) return 0;
  return value;
}

}  // namespace

UserConfig::UserConfig()
    : GoldRwards(kTableSize, 0),
      GoldkillRwards(kTableSize, 0),
      EXRwards(kTableSize, 0),
      EXKillRwards(kTableSize, 0),
      EXLevelInfos(kTableSize, 0) {
  userName_.Def("Player");
}

int32_t UserConfig::DifficultyRows() {
  const SkyhullAIConfig* bots = ShipContext::AIConfig();
  return bots != nullptr ? static_cast<int32_t>(bots->AiLevelIndexStructs.size()) : 0;
}

std::string UserConfig::UserName() const { return ReadStored(userName_, prefs_, "UserName").Value(); }

void UserConfig::UserName(const std::string& value) { ReadStored(userName_, prefs_, "UserName").Value(value); }

int32_t UserConfig::UserColorIndex() const {
  // A stored index outside the palette (written by something else) reads as the rule maps it.
  return WrapColor(ReadStored(userColorIndex_, prefs_, "UserColorIndex").Value());
}

void UserConfig::UserColorIndex(int32_t value) {
  const int32_t stored = WrapColor(value);
  ReadStored(userColorIndex_, prefs_, "UserColorIndex").Value(stored);
  EventDispatch::Dispatch<int32_t>(EventConst::UpdateColorIndex, stored);
}

int64_t UserConfig::Gold() const { return ReadStored(gold_, prefs_, "Gold").Value(); }

void UserConfig::Gold(int64_t value) {
  ReadStored(gold_, prefs_, "Gold").Value(value);
  EventDispatch::Dispatch<int64_t>(EventConst::UpdateGold, value);
}

int32_t UserConfig::Level() const {
  // The table may have shrunk since the level was stored; a reader always gets a usable row.
  int32_t level = std::max(0, ReadStored(level_, prefs_, "Level").Value());
  const int32_t rows = DifficultyRows();
  if (rows > 0 && level >= rows) level = rows - 1;
  return level;
}

void UserConfig::Level(int32_t value) {
  int32_t stored = std::max(0, value);
  const int32_t rows = DifficultyRows();
  if (rows > 0 && stored >= rows) stored = rows - 1;
  ReadStored(level_, prefs_, "Level").Value(stored);
  EventDispatch::Dispatch<int32_t>(EventConst::UpdateLevel, stored);
}

int32_t UserConfig::EX() const { return std::max(0, ReadStored(ex_, prefs_, "EX").Value()); }

void UserConfig::EX(int32_t value) { ReadStored(ex_, prefs_, "EX").Value(std::max(0, value)); }

// A negative stored level (written by something else) reads as 0, so requirements always
// index the table from entry 1.
int32_t UserConfig::EXLevel() const { return std::max(0, ReadStored(exLevel_, prefs_, "EXLevel").Value()); }

void UserConfig::EXLevel(int32_t value) { ReadStored(exLevel_, prefs_, "EXLevel").Value(value); }

int32_t UserConfig::GameStartNum() const { return ReadStored(gameStartNum_, prefs_, "GameStartNum").Value(); }

void UserConfig::GameStartNum(int32_t value) { ReadStored(gameStartNum_, prefs_, "GameStartNum").Value(value); }

int32_t UserConfig::GetRankGold(int32_t rankIndex, int32_t killCount) const {
  if (!HasPlace(GoldRwards, rankIndex, "GoldRwards")) return 0;
  return ToInt32(int64_t{GoldRwards[rankIndex]} + KillEntry(GoldkillRwards, killCount, "GoldkillRwards"));
}

void UserConfig::ByRankSaveGold() {
  const int32_t rank = CurrentRankIndex();
  if (!HasPlace(GoldRwards, rank, "GoldRwards")) return;
  Gold(SaturatingAdd(Gold(), GetRankGold(rank, CurrentKillNum())));
}

int32_t UserConfig::GetNextLevelEX() const { return NeedAfter(EXLevelInfos, EXLevel()); }

bool UserConfig::ADDEX(int32_t rank, int32_t killICount) {
  const int64_t earned = PlaceEntry(EXRwards, rank, "EXRwards") + KillEntry(EXKillRwards, killICount, "EXKillRwards");
  int64_t ex = std::clamp<int64_t>(int64_t{EX()} + earned, 0, kInt32Max);
  int64_t level = EXLevel();
  const int64_t lastIndex = Size(EXLevelInfos) - 1;
  bool gained = false;

  // Worked in memory and stored once: the result is the same as storing every step.
  while (level < kInt32Max) {
    const int64_t need = NeedAfter(EXLevelInfos, static_cast<int32_t>(level));
    if (need <= 0) {
      // An entry edited to 0 or less would grant levels for nothing, forever.
      engine::Log::Warning("UserConfig: the experience level after " + std::to_string(level) +
                           " needs " + std::to_string(need) + "; no level-up until it is positive");
      break;
    }
    if (ex < need) break;
    gained = true;
    if (level + 1 >= lastIndex) {
      // From here every level needs the same: take all the levels the experience pays for.
      const int64_t levels = std::min(ex / need, kInt32Max - level);
      level += levels;
      ex -= levels * need;
      break;
    }
    ++level;
    ex -= need;
  }

  EX(static_cast<int32_t>(ex));
  if (gained) EXLevel(static_cast<int32_t>(level));
  return gained;
}

bool UserConfig::ByRankSaveEX() { return ADDEX(CurrentRankIndex(), CurrentKillNum()); }

void UserConfig::FromJson(const TableNode& root) {
  root.Bool("isShowLineDebug", isShowLineDebug);
  root.Bool("isPlayerReLiveDebug", isPlayerReLiveDebug);

  auto readTable = [&root](const char* name, std::vector<int32_t>& out, int32_t firstPositive) {
    std::vector<int32_t> values;
    if (!root.IntArray(name, kTableSize, values)) return;
    if (!root.Check(Size(values) == kTableSize, name,
                    "must hold exactly " + std::to_string(kTableSize) + " entries (it holds " +
                        std::to_string(values.size()) + ")")) {
      return;
    }
    for (int32_t i = 0; i < kTableSize; ++i) {
      const std::string field = std::string(name) + "[" + std::to_string(i) + "]";
      const TableRange& range = i >= firstPositive ? table_range::user_config::LevelCost : table_range::user_config::Reward;
      if (!root.InRange(field, values[i], range)) return;
    }
    out = std::move(values);
  };
  // Rewards may be 0; every experience level past the first must cost something.
  readTable("GoldRwards", GoldRwards, kTableSize);
  readTable("GoldkillRwards", GoldkillRwards, kTableSize);
  readTable("EXRwards", EXRwards, kTableSize);
  readTable("EXKillRwards", EXKillRwards, kTableSize);
  readTable("EXLevelInfos", EXLevelInfos, 1);
}

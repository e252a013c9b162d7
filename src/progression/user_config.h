// UserConfig: the player's profile and the table of match rewards. The profile (name, colour,
// gold, difficulty level, experience, experience level, matches started) lives in the
// preference store: every getter reads the store and every setter writes it at once, so a
// cleared store is seen immediately. The reward tables are designer data, edited in place by
// the tuning panel; the last match's place and kills live in memory only.
//
// Two levels: Level is the difficulty level (the bot difficulty row of the next match, up after
// a win, down after the player's ship was destroyed); EXLevel is the experience level shown in
// the hall, which only grows and unlocks skins and maps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/prefs_storage.h"
#include "storage/s_values.h"

class TableNode;

class UserConfig {
 public:
  // Every reward table has one entry per place (0 is first) or per kill count: ten ships.
  static constexpr int32_t kTableSize = 10;
  // The ten palette colours the colour index wraps around.
  static constexpr int32_t kColorCount = 10;

  // Reward tables start with kTableSize zero entries; the designers' values come from FromJson.
  UserConfig();
  UserConfig(const UserConfig&) = delete;
  UserConfig& operator=(const UserConfig&) = delete;

  // Id of the player's ship in the current match, written by the match logic. Not stored.
  int32_t UserID = 0;
  // The place (0 is first) and the kills of the match that just ended. Not stored.
  int32_t CurrentRankIndex() const { return currentRankIndex_; }
  void CurrentRankIndex(int32_t value) { currentRankIndex_ = value; }
  int32_t CurrentKillNum() const { return currentKillNum_; }
  void CurrentKillNum(int32_t value) { currentKillNum_ = value; }
  // Debug switches of the tuning panel: guide lines and overlays; a dying host may still take
  // a child plane and come back to life.
  bool isShowLineDebug = false;
  bool isPlayerReLiveDebug = false;
  // Gold and experience by place (index 0 is first place) and by kill count.
  std::vector<int32_t> GoldRwards;
  std::vector<int32_t> GoldkillRwards;
  std::vector<int32_t> EXRwards;
  std::vector<int32_t> EXKillRwards;
  // Entry i is the experience needed to reach level i from level i - 1; entry 0 is never read.
  std::vector<int32_t> EXLevelInfos;

  // "UserName", "Player" when absent.
  std::string UserName() const;
  void UserName(const std::string& value);
  // "UserColorIndex": below 0 becomes 9, 10 or more becomes 0. Raises UpdateColorIndex.
  int32_t UserColorIndex() const;
  void UserColorIndex(int32_t value);
  // "Gold", the decimal text of a 64-bit value; text that is not a number reads as 0 (and is
  // dropped, with a warning). Raises UpdateGold with the new total.
  int64_t Gold() const;
  void Gold(int64_t value);
  // "Level": below 0 becomes 0; while GameMain holds the bot table, n rows or more become n - 1.
  // Raises UpdateLevel with the stored value.
  int32_t Level() const;
  void Level(int32_t value);
  // "EX": experience towards the next level; below 0 becomes 0.
  int32_t EX() const;
  void EX(int32_t value);
  // "EXLevel": the experience level, without an upper bound.
  int32_t EXLevel() const;
  void EXLevel(int32_t value);
  // "GameStartNum": matches started.
  int32_t GameStartNum() const;
  void GameStartNum(int32_t value);

  // The gold of a match: GoldRwards[rankIndex] + GoldkillRwards[killCount]; 0 for a place
  // outside the table. Changes nothing.
  int32_t GetRankGold(int32_t rankIndex, int32_t killCount) const;
  // Adds the gold of the last match (CurrentRankIndex, CurrentKillNum) to Gold; a place
  // outside the table adds nothing.
  void ByRankSaveGold();
  // The experience the next level needs: EXLevelInfos[EXLevel + 1], the last entry from level
  // 8 on.
  int32_t GetNextLevelEX() const;
  // Adds the experience of a match and performs the level-ups it earns; true when at least
  // one level was gained. A requirement of 0 or less (edited in the tuning panel) ends the
  // level-ups rather than granting levels for nothing.
  bool ADDEX(int32_t rank, int32_t killICount);
  // ADDEX for the last match.
  bool ByRankSaveEX();

  // Reads UserConfig.json: the two debug switches and the five tables of exactly kTableSize
  // entries; rewards must not be negative and entries 1 to 9 of EXLevelInfos must be positive.
  void FromJson(const TableNode& root);

 private:
  // Rows of the bot difficulty table while GameMain holds it, else 0.
  static int32_t DifficultyRows();

  int32_t currentRankIndex_ = 0;
  int32_t currentKillNum_ = 0;

  // Read again on every get (game/data/stored_read.h).
  mutable OrvBasic::Common::PrefsStorage prefs_;
  mutable OrvBasic::Common::SString userName_;
  mutable OrvBasic::Common::SInt userColorIndex_;
  mutable OrvBasic::Common::SLong gold_;
  mutable OrvBasic::Common::SInt level_;
  mutable OrvBasic::Common::SInt ex_;
  mutable OrvBasic::Common::SInt exLevel_;
  mutable OrvBasic::Common::SInt gameStartNum_;
};

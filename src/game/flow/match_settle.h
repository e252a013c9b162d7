// MatchSettle: the end-of-match rules the settle screen and the hall apply, in one place so
// the screens and the headless runs settle and pay a match the same way: the player's place,
// the end-of-match statistics, the map's best fleet, the difficulty move, and the payment of
// the recorded place and kills.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

class GameMain;
class SkyhullBase;
class SkyhullPlayer;
class UserConfig;
class StatisticsManager;

namespace MatchSettle {

// The 0-based place of `player` in the ranking: the ships of the roster by Score(), highest
// first, equal scores in roster order (ships no longer there are left out). The roster's size
// when the player is not in it.
int32_t Place(const std::vector<engine::Ref<SkyhullBase>>& roster, const SkyhullBase* player);

struct Result {
  int32_t place = 0;  // 0 is first
  int32_t kills = 0;
  int32_t planes = 0;     // the player's child planes at the end
  bool survived = false;  // still active when the match ended
  int32_t gold = 0;       // what the hall will pay for the place and kills
};

// The end-of-match statistics for the 1-based `rank` of `player`.
void SendStatistics(GameMain& main, UserConfig& user, int32_t rank, const SkyhullBase& player);

// Settles the match for `player`: statistics, the map's best fleet, one level up for first
// place or one down for a player destroyed, and the place and kills the hall pays from.
Result Settle(GameMain& main, UserConfig& user, const std::vector<engine::Ref<SkyhullBase>>& roster,
              SkyhullPlayer& player);

// The hall's payment of the recorded place and kills: the gold, then the experience (a level
// gained goes to the statistics; answers whether one was).
void PayGold(UserConfig& user);
bool PayEX(UserConfig& user, StatisticsManager* statistics);

}  // namespace MatchSettle

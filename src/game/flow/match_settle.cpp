// MatchSettle: ranking, settling and paying a match.
#include "game/flow/match_settle.h"

#include <algorithm>

#include "analytics/statistics_manager.h"
#include "engine/core/scene_object.h"
#include "game/data/map_config.h"
#include "game/flow/game_main.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_player.h"
#include "progression/user_config.h"

namespace MatchSettle {

// Turns the end of a match into its results: a place from the roster's scores, the statistics
// events, a level move and the values the hall pays from. Settle must run before the payments,
// because it records the place and kills in UserConfig, and PayGold and PayEX are given no other
// source for them. Places count from 0, but the rank passed to SendStatistics counts from 1.
int32_t Place(const std::vector<engine::Ref<SkyhullBase>>& roster, const SkyhullBase* player) {
  std::vector<const SkyhullBase*> ships;
  for (const engine::Ref<SkyhullBase>& ref : roster)
    if (const SkyhullBase* ship = ref.Get()) ships.push_back(ship);
  // Scores 4, 9, 9 in roster order give places 2, 0, 1.
  std::stable_sort(ships.begin(), ships.end(),
                   [](const SkyhullBase* a, const SkyhullBase* b) { return a->Score() > b->Score(); });
  // A player not found yields end(), so the result is the number of ships still there, one past
  // the last place.
  const auto at = std::find(ships.begin(), ships.end(), player);
  return static_cast<int32_t>(at - ships.begin());
}

void SendStatistics(GameMain& main, UserConfig& user, int32_t rank, const SkyhullBase& player) {
  if (!main.StatisticsManager()) return;
  StatisticsManager& stats = *main.StatisticsManager();
  stats.OnStatisEvent_difLevel_num(user.Level(), player.childAirPlaneCount());
  stats.OnStatisEvent_difLevel_kill(user.Level(), player.KillNum());
  stats.OnStatisEvent_difLevel_rank(user.Level(), rank);
  // An inactive ship sends the failed event and returns, so it sends no win or first-place event
  // even at rank 1.
  if (!player.gameObject().activeSelf()) {
    stats.OnStatisFailed(user.GameStartNum());
    return;
  }
  stats.OnStatisWin(user.GameStartNum());
  if (rank == 1) stats.OnStatisOne(user.GameStartNum());
}

Result Settle(GameMain& main, UserConfig& user, const std::vector<engine::Ref<SkyhullBase>>& roster,
              SkyhullPlayer& player) {
  Result result;
  result.place = Place(roster, &player);
  result.kills = player.KillNum();
  result.planes = player.childAirPlaneCount();
  // A ship that lived to the end of the clock is still active in the scene.
  result.survived = player.gameObject().activeSelf();
  // Sent before the level moves below, so the events carry the level from before the move.
  SendStatistics(main, user, result.place + 1, player);
  if (main.mapConfig() != nullptr) main.mapConfig()->SetRecordBestChildCount(result.planes);
  // First place is tested first: a destroyed ship that still ranks first goes up a level. A
  // survivor in another place keeps the level.
  if (result.place == 0) {
    user.Level(user.Level() + 1);
  } else if (!result.survived) {
    user.Level(user.Level() - 1);
  }
  user.CurrentRankIndex(result.place);
  user.CurrentKillNum(result.kills);
  result.gold = user.GetRankGold(result.place, result.kills);
  return result;
}

void PayGold(UserConfig& user) { user.ByRankSaveGold(); }

bool PayEX(UserConfig& user, StatisticsManager* statistics) {
  // The experience is saved even without statistics; a null pointer only drops the level-up event.
  const bool levelUp = user.ByRankSaveEX();
  if (levelUp && statistics != nullptr) statistics->OnStatisEvent_LevelUP();
  return levelUp;
}

}  // namespace MatchSettle

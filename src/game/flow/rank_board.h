// RankBoard: the game's side of the leaderboard. It owns the one RankConnect of the run (when the
// message channel has an address), submits the player's best score at the end of each match,
// sends the nickname when the player commits it and the country the player picks, and keeps
// the last board the server sent for the leaderboard screen to read.
//
// A score submission has no reply, so a lost one would go unnoticed: the best score is kept
// with a "pending" mark until a board shows it, and is sent again after each successful reply
// while the mark stands (a few times a run at most).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "protocol/rank_messages.h"

namespace engine {
class PrefsStore;
}
namespace OrvBasic::Common {
class NetMgr;
}
class RankConnect;

class RankBoard {
 public:
  enum class State {
    NoServer,     // no data server address: the game plays offline
    Waiting,      // a board was asked for and has not come yet
    Ready,        // board() holds the last board
    Unreachable,  // the last request failed (server down, refused, timed out)
  };

  static constexpr const char* kBestScoreKey = "RankBestScore";
  static constexpr const char* kScorePendingKey = "RankScorePending";
  static constexpr const char* kCountryKey = "RankCountryID";
  // Resends of a pending score per run: enough to outlast a short outage without hammering a
  // server that keeps dropping them.
  static constexpr int32_t kMaxResends = 3;

  // `net` may have no address (offline); `region` is the locale's two-letter region, the first
  // default of the country.
  RankBoard(OrvBasic::Common::NetMgr& net, engine::PrefsStore& prefs, std::string nickName, const std::string& region);
  ~RankBoard();
  RankBoard(const RankBoard&) = delete;
  RankBoard& operator=(const RankBoard&) = delete;

  bool online() const { return connect_ != nullptr; }
  State state() const { return state_; }
  // The last board the server sent; none before the first one.
  const GameRankList* board() const { return board_ ? &*board_ : nullptr; }
  // This device's machine id, as the server knows it.
  const std::string& machine() const { return machine_; }

  // Asks for the score board.
  void Refresh();
  // The match ended with `score`: the best so far is stored and submitted.
  void SubmitMatchScore(float score);
  // The player committed a name on the hall's name plate; an unchanged or empty one is not sent.
  void CommitNickName(const std::string& nickName);
  // The player picked a country (ISO 3166-1 numeric; 0 for none): stored and sent. Quick
  // changes while a request is out are sent as one, the last, once it is answered.
  void SelectCountry(int32_t countryID);

  int32_t countryID() const;
  float bestScore() const;
  bool scorePending() const;

  // Told of every change of state() or board().
  std::function<void()> changed;

 private:
  void OnBoard(const GameRankList* list);
  void OnSuccess();
  void OnError(const std::string& error);
  void SendBest();
  void SendNickName();
  void SendCountry();
  void Notify();

  OrvBasic::Common::NetMgr& net_;
  engine::PrefsStore& prefs_;
  std::unique_ptr<RankConnect> connect_;
  std::string machine_;
  std::string nickName_;      // as the player last committed it
  std::string sentNickName_;  // as last sent
  int32_t sentCountryID_ = -1;
  bool nickNameInFlight_ = false;
  bool countryInFlight_ = false;
  State state_ = State::NoServer;
  std::optional<GameRankList> board_;
  int32_t resends_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// RankBoard: the leaderboard client's use in the game, with the stored best score and country.
#include "game/flow/rank_board.h"

#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"
#include "framework/common/common_tool.h"
#include "game/flow/country_codes.h"
#include "services/net/net_mgr.h"
#include "services/net/rank_connect.h"

// Keeps the player's score and country in the preferences and passes them, with the nickname, to
// the server through one client. Replies arrive at OnBoard and OnSuccess, which send what is still
// unsent; errors arrive at OnError, which forgets what was not confirmed so that it can go again.
// Without an address, or when the client cannot listen, connect_ stays null: nothing is sent, but
// score and country are still stored.
RankBoard::RankBoard(OrvBasic::Common::NetMgr& net, engine::PrefsStore& prefs, std::string nickName,
                     const std::string& region)
    : net_(net), prefs_(prefs), machine_(OrvBasic::Common::CommonTool::GetMachineID()) {
  // The region only fills in a missing country; a stored 0 (none) counts as a choice and stays.
  if (!prefs_.HasKey(kCountryKey)) prefs_.SetInt(kCountryKey, CountryCodes::FromAlpha2(region));
  if (net_.url().empty()) return;
  connect_ = std::make_unique<RankConnect>(net_, countryID(), std::move(nickName));
  if (!connect_->listening()) {
    engine::Log::Warning("RankBoard: another leaderboard client holds the replies; no leaderboard");
    connect_.reset();
    return;
  }
  state_ = State::Waiting;
  // The callbacks hold a weak pointer to alive_, which expires with the board, so a late reply
  // returns before it touches `this`.
  std::weak_ptr<int> alive = alive_;
  connect_->afterGetResult = [this, alive](const GameRankList* list) {
    if (!alive.expired()) OnBoard(list);
  };
  connect_->changeCountry = [this, alive](int32_t) {
    if (alive.expired()) return;
    // The flag must fall first, or SendCountry would return at once. If 5 is in flight and the
    // player picks 6 and then 7, this sends 7 only.
    countryInFlight_ = false;
    SendCountry();
    OnSuccess();
  };
  connect_->changeNickName = [this, alive](const std::string&) {
    if (alive.expired()) return;
    nickNameInFlight_ = false;
    SendNickName();
    OnSuccess();
  };
  net_.ResisterErrorListener(OrvBasic::Common::NetMgr::ErrorListener(this, &RankBoard::OnError));
}

RankBoard::~RankBoard() {
  // connect_ is set exactly when the constructor reached the registration, so it tells whether
  // there is a listener to remove.
  if (connect_) net_.UnResisterErrorListener(OrvBasic::Common::NetMgr::ErrorListener(this, &RankBoard::OnError));
}

int32_t RankBoard::countryID() const { return prefs_.GetInt(kCountryKey, 0); }
float RankBoard::bestScore() const { return prefs_.GetFloat(kBestScoreKey, 0.0f); }
bool RankBoard::scorePending() const { return prefs_.GetInt(kScorePendingKey, 0) != 0; }

void RankBoard::Refresh() {
  if (!connect_) return;
  // A board already received stays Ready while a newer one is fetched.
  if (state_ != State::Ready) {
    state_ = State::Waiting;
    Notify();
  }
  connect_->SendQuest(RankType::Score);
}

void RankBoard::SubmitMatchScore(float score) {
  // The key test lets a first score of 0 or less be stored, which the comparison with the default
  // 0 would refuse.
  if (!prefs_.HasKey(kBestScoreKey) || score > bestScore()) prefs_.SetFloat(kBestScoreKey, score);
  prefs_.SetInt(kScorePendingKey, 1);
  // Each match starts a new count of resends.
  resends_ = 0;
  SendBest();
}

void RankBoard::CommitNickName(const std::string& nickName) {
  if (nickName.empty()) return;
  nickName_ = nickName;
  SendNickName();
}

void RankBoard::SelectCountry(int32_t countryID) {
  prefs_.SetInt(kCountryKey, countryID);
  SendCountry();
  Notify();
}

// One request of each kind at a time: requests in flight together may land in any order, so
// the next goes out when the last is answered, and only if the player changed the value again.

void RankBoard::SendNickName() {
  if (!connect_ || nickNameInFlight_ || nickName_.empty() || nickName_ == sentNickName_) return;
  sentNickName_ = nickName_;
  nickNameInFlight_ = true;
  connect_->SendNickname(nickName_);
}

void RankBoard::SendCountry() {
  if (!connect_ || countryInFlight_ || countryID() == sentCountryID_) return;
  sentCountryID_ = countryID();
  countryInFlight_ = true;
  connect_->SendCountryID(sentCountryID_);
}

void RankBoard::SendBest() {
  if (connect_) connect_->SendRequest(bestScore(), RankType::Score);
}

void RankBoard::OnBoard(const GameRankList* list) {
  if (list == nullptr) return;
  board_ = *list;
  state_ = State::Ready;
  // The board shows the best score: the submission arrived.
  if (scorePending() && list->UserRank > 0 && list->UserNum >= bestScore()) prefs_.SetInt(kScorePendingKey, 0);
  OnSuccess();
  Notify();
}

void RankBoard::OnSuccess() {
  SendNickName();
  SendCountry();
  if (state_ == State::Unreachable) {
    // After OnBoard the state is already Ready, so this branch runs only for other replies and
    // Notify is not called twice.
    state_ = board_ ? State::Ready : State::Waiting;
    Notify();
  }
  if (scorePending() && resends_ < kMaxResends) {
    ++resends_;
    SendBest();
  }
}

void RankBoard::OnError(const std::string& error) {
  engine::Log::Info("RankBoard: data server unreachable: " + error);
  // Which request failed is not told: whatever was not confirmed goes again with the next.
  if (nickNameInFlight_) sentNickName_.clear();
  if (countryInFlight_) sentCountryID_ = -1;
  nickNameInFlight_ = false;
  countryInFlight_ = false;
  state_ = State::Unreachable;
  Notify();
}

void RankBoard::Notify() {
  // Calls a copy, so a listener may replace or clear `changed` while it runs.
  if (auto notify = changed) notify();
}

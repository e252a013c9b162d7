// RankConnect: the leaderboard client. It submits scores, asks for leaderboards and sets the
// player's country and nickname on the data server, keeping both as the server last confirmed
// them and telling its subscribers when they change.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "protocol/rank_messages.h"

namespace OrvBasic::Common {
class NetMgr;
}

class RankConnect {
 public:
  // The leaderboard, or null when a reply carried none (no payload, or one that did not parse).
  // The list lives for the length of the call.
  std::function<void(const GameRankList* list)> afterGetResult;
  std::function<void(int32_t countryID)> changeCountry;
  std::function<void(const std::string& nickName)> changeNickName;

  // Listens on `netMgr` for the leaderboard (2, 6), country (2, 7) and nickname (2, 8) replies.
  // Only one client at a time can hold those numbers: a client made while another holds them
  // receives no replies. `netMgr` may be destroyed first; the client then stays deaf.
  RankConnect(OrvBasic::Common::NetMgr& netMgr, int32_t country, std::string nick);
  // Gives up the reply numbers this client holds (and only those).
  ~RankConnect();
  RankConnect(const RankConnect&) = delete;
  RankConnect& operator=(const RankConnect&) = delete;

  // Submits `value` to the `type` leaderboard under the stored nickname; no reply.
  void SendRequest(float value, RankType type);
  // Asks for the `type` leaderboard.
  void SendQuest(RankType type);
  // Stores the country, then asks the server to set it.
  void SendCountryID(int32_t countryID);
  // Stores the nickname, then asks the server to set it.
  void SendNickname(const std::string& nickName);

  // Reply handlers (each gets the payload after the message number).
  void RankQuestCallBack(std::span<const uint8_t> data);
  void CountryBack(std::span<const uint8_t> data);
  void NickNameBack(std::span<const uint8_t> data);

  const std::string& nickName() const { return nickName_; }
  int32_t countryID() const { return countryID_; }
  // True while this client holds all three reply numbers.
  bool listening() const { return ownedMask_ == 0b111; }

 private:
  OrvBasic::Common::NetMgr* Channel() const;

  OrvBasic::Common::NetMgr* netMgr_;
  std::weak_ptr<void> netMgrAlive_;
  std::string nickName_;
  int32_t countryID_;
  // Which of the three reply numbers this client registered (bits 0, 1, 2 for subs 6, 7, 8).
  uint32_t ownedMask_ = 0;
};

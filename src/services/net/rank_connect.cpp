// RankConnect over the message channel: requests built from the stored player data, replies
// parsed defensively (a reply that carries nothing usable changes nothing).
#include "services/net/rank_connect.h"

#include <array>

#include "services/net/net_mgr.h"

using Orvix::Base::MessageID;

namespace {

constexpr std::array<uint32_t, 3> kReplySubs = {MessageID::SubID_RankQuest, MessageID::SubID_RankSendCountryID,
                                                MessageID::SubID_RankSendNickName};

}  // namespace

RankConnect::RankConnect(OrvBasic::Common::NetMgr& netMgr, int32_t country, std::string nick)
    : netMgr_(&netMgr), netMgrAlive_(netMgr.lifetime()), nickName_(std::move(nick)), countryID_(country) {
  const std::array<OrvBasic::Common::NetMgr::Listener, 3> handlers = {
      [this](std::span<const uint8_t> data) { RankQuestCallBack(data); },
      [this](std::span<const uint8_t> data) { CountryBack(data); },
      [this](std::span<const uint8_t> data) { NickNameBack(data); },
  };
  for (size_t i = 0; i < kReplySubs.size(); ++i) {
    if (netMgr.RegisterListener(MessageID::MainID_Game, kReplySubs[i], handlers[i])) ownedMask_ |= 1u << i;
  }
}

RankConnect::~RankConnect() {
  OrvBasic::Common::NetMgr* net = Channel();
  if (net == nullptr) return;
  // Only the numbers this client registered: a client that was refused must not deafen the
  // one that holds them.
  for (size_t i = 0; i < kReplySubs.size(); ++i) {
    if (ownedMask_ & (1u << i)) net->UnRegisterListener(MessageID::MainID_Game, kReplySubs[i]);
  }
}

OrvBasic::Common::NetMgr* RankConnect::Channel() const { return netMgrAlive_.expired() ? nullptr : netMgr_; }

void RankConnect::SendRequest(float value, RankType type) {
  OrvBasic::Common::NetMgr* net = Channel();
  if (net == nullptr) return;
  GameRank message;
  message.NickName = nickName_;
  message.RankType = static_cast<int32_t>(type);
  message.Num = value;
  net->Send(message);
}

void RankConnect::SendQuest(RankType type) {
  OrvBasic::Common::NetMgr* net = Channel();
  if (net == nullptr) return;
  PlayerRankDataQuest message;
  message.rankType = static_cast<int32_t>(type);
  net->Quest(message);
}

void RankConnect::SendCountryID(int32_t countryID) {
  countryID_ = countryID;
  OrvBasic::Common::NetMgr* net = Channel();
  if (net == nullptr) return;
  GameRankCountry message;
  message.CountryID = countryID;
  net->Quest(message);
}

void RankConnect::SendNickname(const std::string& nickName) {
  nickName_ = nickName;
  OrvBasic::Common::NetMgr* net = Channel();
  if (net == nullptr) return;
  GameRankNickName message;
  message.NickName = nickName;
  net->Quest(message);
}

// The subscribers are copied before they are called: one of them may destroy this client.

void RankConnect::RankQuestCallBack(std::span<const uint8_t> data) {
  std::optional<GameRankList> list = OrvBasic::Common::JsonMessage::Deserialize<GameRankList>(data, "GameRankList");
  if (auto notify = afterGetResult) notify(list ? &*list : nullptr);
}

void RankConnect::CountryBack(std::span<const uint8_t> data) {
  if (data.empty()) return;
  // Filled with what is stored, so a reply that leaves the key out changes nothing.
  ::CountryBack back;
  back.CountryID = countryID_;
  if (!OrvBasic::Common::JsonMessage::ReadFields(data, "CountryBack", [&back](auto& f) { back.VisitFields(f); })) return;
  countryID_ = back.CountryID;
  if (auto notify = changeCountry) notify(back.CountryID);
}

void RankConnect::NickNameBack(std::span<const uint8_t> data) {
  if (data.empty()) return;
  ::NickNameBack back;
  back.NickName = nickName_;
  if (!OrvBasic::Common::JsonMessage::ReadFields(data, "NickNameBack", [&back](auto& f) { back.VisitFields(f); })) return;
  nickName_ = back.NickName;
  if (auto notify = changeNickName) notify(back.NickName);
}

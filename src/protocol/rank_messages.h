// The leaderboard messages of the data server: four requests with their message numbers and the
// three replies. Field names are the JSON keys, exactly as the server spells them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/data_base.h"
#include "protocol/json_message.h"
#include "protocol/message_id.h"

// Which leaderboard.
enum class RankType : int32_t { Score = 1, Star = 2 };

// A request: the game's kind number and this device's machine id, then its own fields.
class RankRequestBase : public OrvBasic::Common::JsonMessage {
 public:
  // Machine starts as this device's machine id.
  RankRequestBase();
  // Machine starts as `machine`: the data server reads requests into these, and has no device.
  explicit RankRequestBase(std::string machine);

  int32_t KindID = Orvix::Base::DataBase::kGameKindID;
  std::string Machine;

  void VisitFields(OrvBasic::Common::JsonFields& fields) override;
};

// Submits a score; no reply.
class GameRank : public RankRequestBase {
 public:
  using RankRequestBase::RankRequestBase;
  static constexpr OrvBasic::Common::MessageIDAttribute kMessageID{Orvix::Base::MessageID::MainID_Game,
                                                                   Orvix::Base::MessageID::SubID_RankSend};
  std::optional<OrvBasic::Common::MessageIDAttribute> messageID() const override { return kMessageID; }

  std::string NickName;
  int32_t RankType = 0;
  float Num = 0.0f;  // the score

  void VisitFields(OrvBasic::Common::JsonFields& fields) override;
};

// Asks for a leaderboard; answered by a GameRankList.
class PlayerRankDataQuest : public RankRequestBase {
 public:
  using RankRequestBase::RankRequestBase;
  static constexpr OrvBasic::Common::MessageIDAttribute kMessageID{Orvix::Base::MessageID::MainID_Game,
                                                                   Orvix::Base::MessageID::SubID_RankQuest};
  std::optional<OrvBasic::Common::MessageIDAttribute> messageID() const override { return kMessageID; }

  int32_t rankType = 0;

  void VisitFields(OrvBasic::Common::JsonFields& fields) override;
};

// Sets the player's country; answered by a CountryBack.
class GameRankCountry : public RankRequestBase {
 public:
  using RankRequestBase::RankRequestBase;
  static constexpr OrvBasic::Common::MessageIDAttribute kMessageID{Orvix::Base::MessageID::MainID_Game,
                                                                   Orvix::Base::MessageID::SubID_RankSendCountryID};
  std::optional<OrvBasic::Common::MessageIDAttribute> messageID() const override { return kMessageID; }

  int32_t CountryID = 0;

  void VisitFields(OrvBasic::Common::JsonFields& fields) override;
};

// Sets the player's nickname; answered by a NickNameBack.
class GameRankNickName : public RankRequestBase {
 public:
  using RankRequestBase::RankRequestBase;
  static constexpr OrvBasic::Common::MessageIDAttribute kMessageID{Orvix::Base::MessageID::MainID_Game,
                                                                   Orvix::Base::MessageID::SubID_RankSendNickName};
  std::optional<OrvBasic::Common::MessageIDAttribute> messageID() const override { return kMessageID; }

  std::string NickName;

  void VisitFields(OrvBasic::Common::JsonFields& fields) override;
};

// One row of a leaderboard.
struct GameRankListInfo {
  int32_t Rank = 0;
  std::string NickName;
  float Num = 0.0f;
  int32_t CountryID = 0;
  std::string Machine;

  void VisitFields(OrvBasic::Common::JsonFields& fields);
};

// A leaderboard, with the player's own place in it.
class GameRankList : public OrvBasic::Common::JsonMessage {
 public:
  std::vector<GameRankListInfo> list;
  int32_t UserRank = 0;
  std::string UserNickName;
  float UserNum = 0.0f;
  int32_t UserCountryID = 0;
  int32_t RankType = 0;

  void VisitFields(OrvBasic::Common::JsonFields& fields) override;
};

// The country the server now holds for a machine.
class CountryBack : public OrvBasic::Common::JsonMessage {
 public:
  int32_t KindID = 0;
  std::string Machine;
  int32_t CountryID = 0;

  void VisitFields(OrvBasic::Common::JsonFields& fields) override;
};

// The nickname the server now holds for a machine.
class NickNameBack : public OrvBasic::Common::JsonMessage {
 public:
  int32_t KindID = 0;
  std::string Machine;
  std::string NickName;

  void VisitFields(OrvBasic::Common::JsonFields& fields) override;
};

// The leaderboard messages' field lists; the order here is the order of the keys on the wire.
#include "protocol/rank_messages.h"

#include "framework/common/common_tool.h"

using OrvBasic::Common::JsonFields;

RankRequestBase::RankRequestBase() : Machine(OrvBasic::Common::CommonTool::GetMachineID()) {}
RankRequestBase::RankRequestBase(std::string machine) : Machine(std::move(machine)) {}

void RankRequestBase::VisitFields(JsonFields& fields) {
  fields.Field("KindID", KindID);
  fields.Field("Machine", Machine);
}

void GameRank::VisitFields(JsonFields& fields) {
  RankRequestBase::VisitFields(fields);
  fields.Field("NickName", NickName);
  fields.Field("RankType", RankType);
  fields.Field("Num", Num);
}

void PlayerRankDataQuest::VisitFields(JsonFields& fields) {
  RankRequestBase::VisitFields(fields);
  fields.Field("rankType", rankType);
}

void GameRankCountry::VisitFields(JsonFields& fields) {
  RankRequestBase::VisitFields(fields);
  fields.Field("CountryID", CountryID);
}

void GameRankNickName::VisitFields(JsonFields& fields) {
  RankRequestBase::VisitFields(fields);
  fields.Field("NickName", NickName);
}

void GameRankListInfo::VisitFields(JsonFields& fields) {
  fields.Field("Rank", Rank);
  fields.Field("NickName", NickName);
  fields.Field("Num", Num);
  fields.Field("CountryID", CountryID);
  fields.Field("Machine", Machine);
}

void GameRankList::VisitFields(JsonFields& fields) {
  fields.Field("list", list);
  fields.Field("UserRank", UserRank);
  fields.Field("UserNickName", UserNickName);
  fields.Field("UserNum", UserNum);
  fields.Field("UserCountryID", UserCountryID);
  fields.Field("RankType", RankType);
}

void CountryBack::VisitFields(JsonFields& fields) {
  fields.Field("KindID", KindID);
  fields.Field("Machine", Machine);
  fields.Field("CountryID", CountryID);
}

void NickNameBack::VisitFields(JsonFields& fields) {
  fields.Field("KindID", KindID);
  fields.Field("Machine", Machine);
  fields.Field("NickName", NickName);
}

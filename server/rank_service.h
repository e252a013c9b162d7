// RankService: the leaderboard messages of the data server, one request at a time. It takes the
// message number and the body as they arrived (scrambled through the client's send table) and
// answers an HTTP status with the reply bytes, framed with the reply's message number and
// scrambled for the client's receive table. It holds no state between requests.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "rank_store.h"

namespace skyhull_server {

struct ServiceReply {
  int status = 200;
  std::string body;     // as it travels (scrambled); empty for a message without reply
  std::string problem;  // why the request was refused, for the log; empty on success
};

class RankService {
 public:
  static constexpr size_t kMaxBodyBytes = 4096;
  static constexpr int32_t kBoardRows = 50;
  static constexpr size_t kMaxNickNameChars = 16;
  static constexpr size_t kMaxNickNameBytes = 64;
  static constexpr int32_t kMaxCountryID = 999;  // ISO 3166-1 numeric codes; 0 is "none"
  static constexpr float kMaxScore = 1.0e9f;

  // `kinds`: the game kind numbers served; requests for others are refused.
  RankService(RankStore& store, std::set<int32_t> kinds) : store_(store), kinds_(std::move(kinds)) {}

  ServiceReply Handle(uint32_t messageNumber, std::string_view wireBody);

  // Validation, public for the tests.
  static bool ValidMachine(std::string_view machine);
  // 1 to 16 printable characters, not only spaces.
  static bool ValidNickName(std::string_view nickName);

 private:
  ServiceReply OnGameRank(const std::string& body);
  ServiceReply OnRankQuest(const std::string& body);
  ServiceReply OnCountry(const std::string& body);
  ServiceReply OnNickName(const std::string& body);

  RankStore& store_;
  std::set<int32_t> kinds_;
};

}  // namespace skyhull_server

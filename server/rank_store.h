// RankStore: the leaderboards in Redis. One sorted set per game kind and board type (member: the
// machine id, score: its best), one hash per game kind and machine (fields "nick" and
// "country"). The server keeps nothing in memory, so any number of server processes can share
// one Redis.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "redis_pool.h"

namespace skyhull_server {

struct BoardRow {
  int32_t rank = 0;  // 1 for the best
  std::string machine;
  float score = 0.0f;
  std::string nickName;
  int32_t countryID = 0;
};

struct Board {
  std::vector<BoardRow> top;
  // The asker's own place (rank 0 when it has no score on this board), with its nickname and
  // country even then.
  BoardRow own;
};

class RankStore {
 public:
  explicit RankStore(RedisPool& redis) : redis_(redis) {}

  static std::string BoardKey(int32_t kind, int32_t rankType);
  static std::string PlayerKey(int32_t kind, const std::string& machine);

  // Every operation answers false or none when Redis cannot be reached or refuses.

  // Keeps the better of `score` and the stored best; sets the nickname too when one is given.
  bool SubmitScore(int32_t kind, int32_t rankType, const std::string& machine, float score,
                   const std::string& nickName);
  bool SetNickName(int32_t kind, const std::string& machine, const std::string& nickName);
  bool SetCountry(int32_t kind, const std::string& machine, int32_t countryID);
  // The best `count` of the board, and the asker's own row.
  std::optional<Board> ReadBoard(int32_t kind, int32_t rankType, const std::string& machine, int32_t count);

 private:
  static bool AllOk(const std::optional<std::vector<RedisValue>>& replies);

  RedisPool& redis_;
};

}  // namespace skyhull_server

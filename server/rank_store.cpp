// The board commands: two round trips for a board (its top, then every row's player hash with
// the asker's place in one pipeline), one for each write.
#include "rank_store.h"

#include <charconv>
#include <cmath>

namespace skyhull_server {

namespace {

const char* const kNickField = "nick";
const char* const kCountryField = "country";

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.1f goes out as "0.1". It adds no terminating zero, hence the string is built up to
// written.ptr.
std::string ScoreText(float score) {
  char text[32];
  auto written = std::to_chars(text, text + sizeof(text), score);
  return std::string(text, written.ptr);
}

// Redis keeps scores as doubles, so the text is parsed as one and then narrowed. The Nil that
// ZSCORE answers for a machine without a score becomes 0, as do unreadable and infinite values.
float ParseScore(const RedisValue& value) {
  if (value.type != RedisValue::Type::String) return 0.0f;
  double parsed = 0.0;
  const char* begin = value.text.data();
  auto result = std::from_chars(begin, begin + value.text.size(), parsed);
  if (result.ec != std::errc() || !std::isfinite(parsed)) return 0.0f;
  return static_cast<float>(parsed);
}

// A player without a stored country yields Nil and so 0, and a number too large for int32_t also
// gives 0.
int32_t ParseCountry(const RedisValue& value) {
  if (value.type != RedisValue::Type::String) return 0;
  int32_t parsed = 0;
  const char* begin = value.text.data();
  auto result = std::from_chars(begin, begin + value.text.size(), parsed);
  return result.ec == std::errc() ? parsed : 0;
}

// Fills nickname and country from an HMGET nick country reply.
void ReadPlayer(const RedisValue& value, BoardRow& row) {
  // HMGET answers one element per requested field, in the order requested, with Nil for a missing
  // one. Both HMGET commands in ReadBoard must therefore ask for nick before country. A reply of
  // another shape leaves the row's defaults.
  if (value.type != RedisValue::Type::Array || value.elements.size() != 2) return;
  if (value.elements[0].type == RedisValue::Type::String) row.nickName = value.elements[0].text;
  row.countryID = ParseCountry(value.elements[1]);
}

}  // namespace

std::string RankStore::BoardKey(int32_t kind, int32_t rankType) {
  return "skyhull:" + std::to_string(kind) + ":board:" + std::to_string(rankType);
}

// The board type is not part of this key, so one nickname and country serve all boards of a kind.
std::string RankStore::PlayerKey(int32_t kind, const std::string& machine) {
  return "skyhull:" + std::to_string(kind) + ":player:" + machine;
}

// Nil replies pass, since an absent player or score is a normal answer; callers check the type
// themselves.
bool RankStore::AllOk(const std::optional<std::vector<RedisValue>>& replies) {
  if (!replies) return false;
  for (const RedisValue& reply : *replies) {
    if (reply.isError()) return false;
  }
  return true;
}

bool RankStore::SubmitScore(int32_t kind, int32_t rankType, const std::string& machine, float score,
                            const std::string& nickName) {
  std::vector<RedisCommand> commands;
  // GT: only a better score replaces the stored one (a new member is always added).
  commands.push_back({"ZADD", BoardKey(kind, rankType), "GT", ScoreText(score), machine});
  // An empty nickname sends no HSET, so the stored one stays.
  if (!nickName.empty()) commands.push_back({"HSET", PlayerKey(kind, machine), kNickField, nickName});
  return AllOk(redis_.Pipeline(commands));
}

bool RankStore::SetNickName(int32_t kind, const std::string& machine, const std::string& nickName) {
  return AllOk(redis_.Pipeline({{"HSET", PlayerKey(kind, machine), kNickField, nickName}}));
}

bool RankStore::SetCountry(int32_t kind, const std::string& machine, int32_t countryID) {
  return AllOk(redis_.Pipeline({{"HSET", PlayerKey(kind, machine), kCountryField, std::to_string(countryID)}}));
}

std::optional<Board> RankStore::ReadBoard(int32_t kind, int32_t rankType, const std::string& machine,
                                          int32_t count) {
  const std::string board = BoardKey(kind, rankType);
  // The end index is inclusive: a count of 50 asks for 0 to 49. The count must be at least 1,
  // because 0 would give -1, which Redis reads as the last member and so returns the whole board.
  std::optional<std::vector<RedisValue>> top =
      redis_.Pipeline({{"ZRANGE", board, "0", std::to_string(count - 1), "REV", "WITHSCORES"}});
  if (!AllOk(top) || top->front().type != RedisValue::Type::Array) return std::nullopt;
  const std::vector<RedisValue>& pairs = top->front().elements;

  Board result;
  std::vector<RedisCommand> commands;
  // The reply is flat, member then score: i = 4 holds the third member, giving rank 3, and its
  // score is at 5.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    BoardRow row;
    row.rank = static_cast<int32_t>(i / 2 + 1);
    row.machine = pairs[i].text;
    row.score = ParseScore(pairs[i + 1]);
    commands.push_back({"HMGET", PlayerKey(kind, row.machine), kNickField, kCountryField});
    result.top.push_back(std::move(row));
  }
  // These three follow the row lookups, so with n rows their replies sit at n, n + 1 and n + 2.
  // Adding or reordering commands means changing the indexes below.
  commands.push_back({"ZREVRANK", board, machine});
  commands.push_back({"ZSCORE", board, machine});
  commands.push_back({"HMGET", PlayerKey(kind, machine), kNickField, kCountryField});
  std::optional<std::vector<RedisValue>> details = redis_.Pipeline(commands);
  if (!AllOk(details) || details->size() != commands.size()) return std::nullopt;

  for (size_t i = 0; i < result.top.size(); ++i) ReadPlayer((*details)[i], result.top[i]);
  const size_t own = result.top.size();
  result.own.machine = machine;
  const RedisValue& place = (*details)[own];
  // ZREVRANK counts from 0 for the best, hence the + 1; Nil means the machine is not on the board.
  result.own.rank = place.type == RedisValue::Type::Integer ? static_cast<int32_t>(place.integer + 1) : 0;
  result.own.score = ParseScore((*details)[own + 1]);
  ReadPlayer((*details)[own + 2], result.own);
  return result;
}

}  // namespace skyhull_server

// Parsing, checking and answering the four leaderboard messages with the game's own message
// classes, so the two ends cannot disagree on a key.
#include "rank_service.h"

#include <cmath>
#include <span>

#include "protocol/byte_maps.h"
#include "protocol/message_id.h"
#include "protocol/rank_messages.h"

namespace skyhull_server {

namespace {

using OrvBasic::Common::ByteMap;
using OrvBasic::Common::JsonFields;
using OrvBasic::Common::JsonMessage;
using Orvix::Base::MessageID;

// Answers one leaderboard message per call: it undoes the wire scrambling, picks a handler by
// message number, checks the fields, calls the store and builds the reply. The handlers share one
// order, which is parse, kind, machine id, then the message's own fields, and the store comes
// last, so a refused message never reaches it. A bad message gets a 4xx status and a store failure
// 503. A submitted score is answered without a message; the other three get a framed one.
constexpr uint32_t kMainNum = 10000;
// Main 2 and sub 5 give 20005. Being constexpr, it can form the case labels in Handle.
constexpr uint32_t Number(uint32_t main, uint32_t sub) { return main * kMainNum + sub; }

// Serves both directions: requests go through the inverse send table, replies through the inverse
// receive table. The cast to uint8_t keeps bytes above 127 from becoming negative indexes where
// char is signed.
std::string Substitute(std::string_view bytes, const ByteMap& table) {
  std::string out(bytes.size(), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<char>(table[static_cast<uint8_t>(bytes[i])]);
  return out;
}

// The reason goes into the reply's problem field, which DataServer can log but does not send; the
// client sees only the status.
ServiceReply Refuse(int status, std::string problem) { return ServiceReply{status, {}, std::move(problem)}; }
ServiceReply Unavailable() { return Refuse(503, "the store cannot be reached"); }

// The reply's message number (4 bytes, little-endian) and JSON text, scrambled so that the
// client's receive table restores them.
ServiceReply Framed(uint32_t number, const JsonMessage& message) {
  std::string plain;
  // Low byte first: 20006 is 0x4E26 and goes out as 26 4E 00 00 before scrambling.
  for (int shift = 0; shift < 32; shift += 8) plain += static_cast<char>((number >> shift) & 0xFF);
  std::vector<uint8_t> json = JsonMessage::Serialize(message);
  plain.append(json.begin(), json.end());
  return ServiceReply{200, Substitute(plain, OrvBasic::Common::kRecvByteMapInverse), {}};
}

// Reads `message` (its Machine starts empty) from the unscrambled body.
template <class T>
bool Read(const std::string& body, T& message, const char* what) {
  // An empty body is refused before the parser sees it. The span below borrows the body's bytes,
  // so body must outlive the call.
  if (body.empty()) return false;
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  return JsonMessage::ReadFields(data, what, [&message](JsonFields& fields) { message.VisitFields(fields); });
}

// The length in code points of valid UTF-8 text without control characters; none otherwise.
std::optional<size_t> PrintableLength(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<uint8_t>(text[i]);
    uint32_t cp = 0;
    size_t extra = 0;
    // The lead byte tells how many bytes follow. A stray continuation byte (0x80 to 0xBF) or 0xF8
    // and above matches no branch and fails the whole text.
    if (lead < 0x80) cp = lead;
    else if ((lead & 0xE0) == 0xC0) { cp = lead & 0x1F; extra = 1; }
    else if ((lead & 0xF0) == 0xE0) { cp = lead & 0x0F; extra = 2; }
    else if ((lead & 0xF8) == 0xF0) { cp = lead & 0x07; extra = 3; }
    else return std::nullopt;
    // i + extra is the index of the sequence's last byte: a two-byte lead at index 4 of a 5-byte
    // text needs index 5, so it is refused before the loop reads past the end.
    if (i + extra >= text.size()) return std::nullopt;  // cut short
    for (size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
      cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kMinOfLength[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, so a character has one encoding only: C0 AF decodes to 0x2F, below
    // the two-byte minimum of 0x80. Surrogates and values past U+10FFFF are not valid either.
    if (cp < kMinOfLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    // C0 and C1 controls, DEL, and the line and paragraph separators.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) return std::nullopt;
    i += extra + 1;
    ++count;
  }
  return count;
}

}  // namespace

bool RankService::ValidMachine(std::string_view machine) {
  // Uppercase hex is refused, so one id cannot appear under two spellings.
  if (machine.size() != 32) return false;
  for (char c : machine) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool RankService::ValidNickName(std::string_view nickName) {
  // The byte limit comes first and bounds the decoding below; the second limit counts code points,
  // so a two-byte letter counts once there.
  if (nickName.empty() || nickName.size() > kMaxNickNameBytes) return false;
  std::optional<size_t> length = PrintableLength(nickName);
  if (!length || *length > kMaxNickNameChars) return false;
  // A name of spaces alone is refused, while spaces around other characters are kept.
  return nickName.find_first_not_of(' ') != std::string_view::npos;
}

ServiceReply RankService::Handle(uint32_t messageNumber, std::string_view wireBody) {
  // DataServer sets the same limit on its HTTP payloads; this one also holds for a direct caller.
  if (wireBody.size() > kMaxBodyBytes) return Refuse(413, "body too large");
  const std::string body = Substitute(wireBody, OrvBasic::Common::kSendByteMapInverse);
  switch (messageNumber) {
    case Number(MessageID::MainID_Game, MessageID::SubID_RankSend):
      return OnGameRank(body);
    case Number(MessageID::MainID_Game, MessageID::SubID_RankQuest):
      return OnRankQuest(body);
    case Number(MessageID::MainID_Game, MessageID::SubID_RankSendCountryID):
      return OnCountry(body);
    case Number(MessageID::MainID_Game, MessageID::SubID_RankSendNickName):
      return OnNickName(body);
    default:
      return Refuse(404, "unknown message number " + std::to_string(messageNumber));
  }
}

namespace {

// The type arrives as a plain integer, so it is compared with the known values before it is used
// to choose a board.
bool KnownRankType(int32_t type) {
  return type == static_cast<int32_t>(RankType::Score) || type == static_cast<int32_t>(RankType::Star);
}

}  // namespace

ServiceReply RankService::OnGameRank(const std::string& body) {
  // Machine starts empty, so if the body does not fill it, ValidMachine refuses the message.
  GameRank message{std::string()};
  if (!Read(body, message, "GameRank")) return Refuse(400, "GameRank: not a message");
  if (!kinds_.contains(message.KindID)) return Refuse(400, "GameRank: unknown KindID");
  if (!ValidMachine(message.Machine)) return Refuse(400, "GameRank: bad Machine");
  if (!KnownRankType(message.RankType)) return Refuse(400, "GameRank: unknown RankType");
  // NaN makes both range comparisons false and would pass without the isfinite test. Zero and
  // kMaxScore themselves are accepted.
  if (!std::isfinite(message.Num) || message.Num < 0.0f || message.Num > kMaxScore) {
    return Refuse(400, "GameRank: score out of range");
  }
  // The score counts even when the nickname it carries does not: that one is left unstored.
  const std::string nickName = ValidNickName(message.NickName) ? message.NickName : std::string();
  if (!store_.SubmitScore(message.KindID, message.RankType, message.Machine, message.Num, nickName)) {
    return Unavailable();
  }
  return ServiceReply{};
}

ServiceReply RankService::OnRankQuest(const std::string& body) {
  PlayerRankDataQuest message{std::string()};
  if (!Read(body, message, "PlayerRankDataQuest")) return Refuse(400, "PlayerRankDataQuest: not a message");
  if (!kinds_.contains(message.KindID)) return Refuse(400, "PlayerRankDataQuest: unknown KindID");
  if (!ValidMachine(message.Machine)) return Refuse(400, "PlayerRankDataQuest: bad Machine");
  if (!KnownRankType(message.rankType)) return Refuse(400, "PlayerRankDataQuest: unknown rankType");
  std::optional<Board> board = store_.ReadBoard(message.KindID, message.rankType, message.Machine, kBoardRows);
  // No value means the store failed, which is kept apart from a board that has no rows.
  if (!board) return Unavailable();

  GameRankList reply;
  // The asker's own standing travels in the User fields, apart from the top rows, where the asker
  // may also appear.
  reply.RankType = message.rankType;
  reply.UserRank = board->own.rank;
  reply.UserNickName = board->own.nickName;
  reply.UserNum = board->own.score;
  reply.UserCountryID = board->own.countryID;
  for (const BoardRow& row : board->top) {
    GameRankListInfo info;
    info.Rank = row.rank;
    info.NickName = row.nickName;
    info.Num = row.score;
    info.CountryID = row.countryID;
    // A machine id is the only thing that names a player to this server: the asker sees its
    // own, never another player's.
    if (row.machine == message.Machine) info.Machine = row.machine;
    reply.list.push_back(std::move(info));
  }
  // The reply carries the request's own number, by which the client routes it to a handler.
  return Framed(Number(MessageID::MainID_Game, MessageID::SubID_RankQuest), reply);
}

ServiceReply RankService::OnCountry(const std::string& body) {
  GameRankCountry message{std::string()};
  if (!Read(body, message, "GameRankCountry")) return Refuse(400, "GameRankCountry: not a message");
  if (!kinds_.contains(message.KindID)) return Refuse(400, "GameRankCountry: unknown KindID");
  if (!ValidMachine(message.Machine)) return Refuse(400, "GameRankCountry: bad Machine");
  // Zero and kMaxCountryID are both accepted.
  if (message.CountryID < 0 || message.CountryID > kMaxCountryID) return Refuse(400, "GameRankCountry: bad CountryID");
  if (!store_.SetCountry(message.KindID, message.Machine, message.CountryID)) return Unavailable();
  ::CountryBack reply;
  // The reply echoes the accepted values, and is built only once the store has taken them.
  reply.KindID = message.KindID;
  reply.Machine = message.Machine;
  reply.CountryID = message.CountryID;
  return Framed(Number(MessageID::MainID_Game, MessageID::SubID_RankSendCountryID), reply);
}

ServiceReply RankService::OnNickName(const std::string& body) {
  GameRankNickName message{std::string()};
  if (!Read(body, message, "GameRankNickName")) return Refuse(400, "GameRankNickName: not a message");
  if (!kinds_.contains(message.KindID)) return Refuse(400, "GameRankNickName: unknown KindID");
  if (!ValidMachine(message.Machine)) return Refuse(400, "GameRankNickName: bad Machine");
  // Unlike in OnGameRank, a bad nickname refuses the whole message, as there is nothing else in it
  // to store.
  if (!ValidNickName(message.NickName)) return Refuse(400, "GameRankNickName: bad NickName");
  if (!store_.SetNickName(message.KindID, message.Machine, message.NickName)) return Unavailable();
  ::NickNameBack reply;
  reply.KindID = message.KindID;
  reply.Machine = message.Machine;
  reply.NickName = message.NickName;
  return Framed(Number(MessageID::MainID_Game, MessageID::SubID_RankSendNickName), reply);
}

}  // namespace skyhull_server

// The data server against the game's own client: RankConnect and NetMgr talk to it over
// loopback, replies are read with the client's message classes, and hostile or broken requests
// and a Redis outage give error statuses while the server keeps serving.
#include "rank_service.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "framework/common/common_tool.h"
#include "protocol/rank_messages.h"
#include "rank_store.h"
#include "server/data_server_fixture.h"
#include "services/net/fake_data_server.h"
#include "services/net/net_mgr.h"
#include "services/net/rank_connect.h"
#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::CommonTool;
using OrvBasic::Common::NetMgr;
using server_test::MachineOf;
using server_test::Scrambled;
using server_test::Unscrambled;
using skyhull_server::RankService;
using skyhull_server::RankStore;

// Adds a store and a service in this process on the same Redis the HTTP server uses. Tests can
// call the service directly for exact statuses, or go through the server as the game does.
class RankServiceTest : public server_test::DataServerTest {
 protected:
  void SetUp() override {
    DataServerTest::SetUp();
    // A skip or failed assertion in the base SetUp returns from that function alone. Without this
    // check the next line would dereference a pool that was never created.
    if (IsSkipped() || HasFatalFailure()) return;
    store = std::make_unique<RankStore>(*redisPool);
    // Game kind 19 is the one kind allowed here, which is why a body with kind 20 is refused
    // below.
    service = std::make_unique<RankService>(*store, std::set<int32_t>{19});
  }

  // A reply read the way the game reads it: through NetMgr's dispatch to RankConnect's decoder.
  std::optional<GameRankList> BoardFrom(const skyhull_server::ServiceReply& reply) {
    NetMgr net;
    std::optional<GameRankList> got;
    // The pair 2 and 6 has to match the number 20006 that leads the reply; otherwise the listener
    // stays silent and the result is empty.
    net.RegisterListener(2, 6, [&got](std::span<const uint8_t> data) {
      got = OrvBasic::Common::JsonMessage::Deserialize<GameRankList>(data);
    });
    // The listener runs inside this call, so the result can be returned straight after it.
    net.OnDataCallBack("", std::vector<uint8_t>(reply.body.begin(), reply.body.end()));
    return got;
  }

  skyhull_server::ServiceReply Quest(const std::string& machine, int32_t type) {
    PlayerRankDataQuest quest{machine};
    quest.rankType = type;
    std::vector<uint8_t> body = quest.GetBytes();
    // The body is serialized by the client's own message class and passed through the send table,
    // as the service expects from the wire.
    return service->Handle(20006, Scrambled(std::string(body.begin(), body.end())));
  }

  engine::Engine engine{skyhull_test::HeadlessOptions()};
  std::unique_ptr<RankStore> store;
  std::unique_ptr<RankService> service;
};

TEST_F(RankServiceTest, AnswersTheClientsOwnMessages) {
  CommonTool::ForgetMachineID();
  // The id is read here because the test needs it to find the client's entry in Redis.
  const std::string machine = CommonTool::GetMachineID();
  NetMgr net(server->baseUrl());
  std::vector<std::string> errors;
  net.ResisterErrorListener(NetMgr::ErrorListener([&errors](const std::string& e) { errors.push_back(e); }));
  RankConnect client(net, 0, "Ann");
  std::vector<GameRankList> lists;
  std::vector<int32_t> countries;
  std::vector<std::string> names;
  client.afterGetResult = [&lists](const GameRankList* list) {
    if (list != nullptr) lists.push_back(*list);
  };
  client.changeCountry = [&countries](int32_t id) { countries.push_back(id); };
  client.changeNickName = [&names](const std::string& name) { names.push_back(name); };

  client.SendNickname("Ann");
  client.SendCountryID(276);
  // Errors count towards the two awaited answers, so a failure ends the wait at once and shows in
  // the comparisons that follow. Each kind of reply has its own vector, so their order does not
  // matter.
  ASSERT_TRUE(net_test::PumpUntil(engine, net, [&] { return names.size() + countries.size() + errors.size() >= 2; }));
  EXPECT_EQ(names, std::vector<std::string>{"Ann"});
  EXPECT_EQ(countries, std::vector<int32_t>{276});

  // A score has no reply: it is seen in the store.
  client.SendRequest(12.5f, RankType::Score);
  // The board must not be requested before the score has reached Redis, or it could come back
  // without it. 12.5 is exact in binary, so comparing the text is reliable.
  ASSERT_TRUE(net_test::PumpUntil(engine, net, [&] {
    auto score = Redis({"ZSCORE", RankStore::BoardKey(19, 1), machine});
    return score && score->text == "12.5";
  }));

  client.SendQuest(RankType::Score);
  client.SendQuest(RankType::Star);
  ASSERT_TRUE(net_test::PumpUntil(engine, net, [&] { return lists.size() + errors.size() >= 2; }));
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(lists.size(), 2u);
  // The two boards may arrive in either order, so they are told apart by RankType.
  const GameRankList& score = lists[0].RankType == 1 ? lists[0] : lists[1];
  const GameRankList& star = lists[0].RankType == 1 ? lists[1] : lists[0];
  ASSERT_EQ(score.list.size(), 1u);
  EXPECT_EQ(score.list[0].Rank, 1);
  EXPECT_EQ(score.list[0].NickName, "Ann");
  EXPECT_FLOAT_EQ(score.list[0].Num, 12.5f);
  EXPECT_EQ(score.list[0].CountryID, 276);
  // The asker's own row carries its machine id; the rows of other players leave it empty.
  EXPECT_EQ(score.list[0].Machine, machine);
  EXPECT_EQ(score.UserRank, 1);
  EXPECT_EQ(score.UserNickName, "Ann");
  EXPECT_FLOAT_EQ(score.UserNum, 12.5f);
  EXPECT_EQ(score.UserCountryID, 276);
  // Nothing produces star scores: that board is empty, the player unplaced but still named.
  EXPECT_EQ(star.RankType, 2);
  EXPECT_TRUE(star.list.empty());
  EXPECT_EQ(star.UserRank, 0);
  EXPECT_EQ(star.UserNickName, "Ann");
}

TEST_F(RankServiceTest, BoardIsTheBestFiftyWithTheAskersOwnPlace) {
  for (int i = 1; i <= 60; ++i) {
    ASSERT_TRUE(store->SubmitScore(19, 1, MachineOf(i), static_cast<float>(i), "P" + std::to_string(i)));
  }
  // Only a better score replaces a best.
  ASSERT_TRUE(store->SubmitScore(19, 1, MachineOf(3), 1.0f, ""));
  // The empty nickname in these repeat scores leaves the stored one alone: player 4 is still "P4"
  // on the board below.
  ASSERT_TRUE(store->SubmitScore(19, 1, MachineOf(4), 4.5f, ""));

  std::optional<GameRankList> board = BoardFrom(Quest(MachineOf(4), 1));
  ASSERT_TRUE(board);
  // The fifty rows run from 60 down to 11, so the asker, at 4.5, is not among them and its place
  // has to be worked out separately.
  ASSERT_EQ(board->list.size(), 50u);
  for (size_t i = 0; i < board->list.size(); ++i) {
    const GameRankListInfo& row = board->list[i];
    EXPECT_EQ(row.Rank, static_cast<int32_t>(i + 1));
    EXPECT_FLOAT_EQ(row.Num, static_cast<float>(60 - i));
    EXPECT_EQ(row.NickName, "P" + std::to_string(60 - i));
    // Another player's machine id would let anyone act as that player.
    EXPECT_EQ(row.Machine, "");
  }
  EXPECT_EQ(board->UserRank, 57);  // behind the 56 scores of 5 to 60
  EXPECT_FLOAT_EQ(board->UserNum, 4.5f);
  EXPECT_EQ(board->UserNickName, "P4");
  // The later 1.0 did not replace player 3's best of 3.0.
  EXPECT_FLOAT_EQ(BoardFrom(Quest(MachineOf(3), 1))->UserNum, 3.0f);
}

TEST_F(RankServiceTest, RefusesBrokenAndHostileBodiesAndKeepsServing) {
  const std::string m = MachineOf(1);
  // Supplies a valid kind and machine, so a case built with it fails because of the fields it
  // passes in.
  auto rank = [&m](const std::string& fields) {
    return R"({"KindID":19,"Machine":")" + m + R"(",)" + fields + "}";
  };
  struct Case {
    const char* what;
    uint32_t number;
    std::string body;  // plain; scrambled unless `raw`
    int status;
    bool raw = false;
  };
  // The cases share one Redis and run in order; the two accepted ones at the end leave the
  // nickname and score read back below. Nickname length counts characters, not bytes: the accepted
  // name has 16 characters in 24 bytes, while 17 plain letters are refused.
  const std::vector<Case> cases = {
      {"an unscrambled body", 20006, R"({"KindID":19,"Machine":")" + m + R"(","rankType":1})", 400, true},
      {"bytes that are no JSON", 20006, std::string("\x01\xff\x10garbage", 10), 400, true},
      {"an empty body", 20006, "", 400},
      {"a JSON array", 20006, "[1,2,3]", 400},
      {"a field of the wrong type", 20005, rank(R"("NickName":"A","RankType":1,"Num":"ten")"), 400},
      {"an unknown message number", 20009, rank(R"("rankType":1)"), 404},
      {"an unknown rank type", 20006, rank(R"("rankType":3)"), 400},
      {"an unknown game kind", 20006, R"({"KindID":20,"Machine":")" + m + R"(","rankType":1})", 400},
      {"no machine", 20006, R"({"KindID":19,"rankType":1})", 400},
      {"a machine that is no id", 20006, R"({"KindID":19,"Machine":"board:*","rankType":1})", 400},
      {"an upper-case machine id", 20006, R"({"KindID":19,"Machine":")" + std::string(32, 'A') + R"(","rankType":1})", 400},
      {"a negative score", 20005, rank(R"("NickName":"A","RankType":1,"Num":-5)"), 400},
      {"a score past a float", 20005, rank(R"("NickName":"A","RankType":1,"Num":1e39)"), 400},
      {"a huge score", 20005, rank(R"("NickName":"A","RankType":1,"Num":1e12)"), 400},
      {"a score for an unknown board", 20005, rank(R"("NickName":"A","RankType":0,"Num":5)"), 400},
      {"a nickname of 17 characters", 20008, rank(R"("NickName":"ABCDEFGHIJKLMNOPQ")"), 400},
      {"a nickname with a control character", 20008, rank(R"("NickName":"A\u0007B")"), 400},
      {"a nickname of spaces", 20008, rank(R"("NickName":"   ")"), 400},
      {"an empty nickname", 20008, rank(R"("NickName":"")"), 400},
      {"a country past the codes", 20007, rank(R"("CountryID":1000)"), 400},
      {"a negative country", 20007, rank(R"("CountryID":-1)"), 400},
      {"a nickname of 16 characters, not all ASCII", 20008, rank(R"("NickName":"Åsa-Łukasz_飞行员12")"), 200},
      {"a score with a bad nickname: the score counts", 20005, rank(R"("NickName":"\u0001","RankType":1,"Num":5)"), 200},
  };
  for (const Case& c : cases) {
    skyhull_server::ServiceReply reply = service->Handle(c.number, c.raw ? c.body : Scrambled(c.body));
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.problem;
    if (c.status != 200) {
      // A refusal carries no body, so the status alone tells the client what happened.
      EXPECT_TRUE(reply.body.empty()) << c.what;
    }
  }
  auto score = Redis({"ZSCORE", RankStore::BoardKey(19, 1), m});
  ASSERT_TRUE(score);
  // The 5 comes from the last case, whose bad nickname did not cost it the score. Had the refused
  // 1e12 been stored, it would have stayed as the better one.
  EXPECT_EQ(score->text, "5");
  auto nick = Redis({"HGET", RankStore::PlayerKey(19, m), "nick"});
  // The nickname set by the case before survives the unusable one sent along with the score.
  EXPECT_EQ(nick->text, "Åsa-Łukasz_飞行员12");

  // Over HTTP: an oversized body and addresses outside the channel, then a good request.
  httplib::Client http("127.0.0.1", server->port());
  const std::string base = "/GameStatic.asmx/GameStaticData";
  // One byte over the limit is enough for 413.
  EXPECT_EQ(http.Post((base + "20006").c_str(), std::string(RankService::kMaxBodyBytes + 1, 'x'),
                      "application/octet-stream")->status, 413);
  // The number in the address must be all digits and fit the message number's range: "2x006" and
  // 99999999999 both give 404, the first even with a sound body. A GET on a valid address is 404
  // as well.
  EXPECT_EQ(http.Post((base + "2x006").c_str(), Scrambled(rank(R"("rankType":1)")), "application/octet-stream")->status, 404);
  EXPECT_EQ(http.Post((base + "99999999999").c_str(), "", "application/octet-stream")->status, 404);
  EXPECT_EQ(http.Get((base + "20006").c_str())->status, 404);
  auto good = http.Post((base + "20006").c_str(), Scrambled(rank(R"("rankType":1)")), "application/octet-stream");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->status, 200);
  std::string plain = Unscrambled(good->body);
  ASSERT_GE(plain.size(), 4u);
  // 0x4E26 is 78 * 256 + 38 = 20006. The explicit length is needed because the literal contains
  // zero bytes, which would otherwise end the string.
  EXPECT_EQ(plain.substr(0, 4), std::string("\x26\x4e\x00\x00", 4));  // 20006, little-endian
}

TEST_F(RankServiceTest, RedisOutageGivesErrorStatusesUntilRedisIsBack) {
  const std::string m = MachineOf(7);
  ASSERT_TRUE(store->SubmitScore(19, 1, m, 9.0f, "Kim"));
  ASSERT_EQ(Quest(m, 1).status, 200);
  // The port is noted before the stop because the pool and the server were both set up with it;
  // Redis must come back there for them to reach it.
  const int port = redis.port();
  redis.Stop();
  EXPECT_EQ(Quest(m, 1).status, 503);
  // A write fails with the same 503 as the read before it, so neither path reports success while
  // the store is away.
  EXPECT_EQ(service->Handle(20008, Scrambled(R"({"KindID":19,"Machine":")" + m + R"(","NickName":"Kim"})")).status, 503);

  // The game's channel hears the failure as an error.
  NetMgr net(server->baseUrl());
  std::vector<std::string> errors;
  net.ResisterErrorListener(NetMgr::ErrorListener([&errors](const std::string& e) { errors.push_back(e); }));
  PlayerRankDataQuest quest{m};
  quest.rankType = 1;
  // This goes over HTTP to the running server, which has its own connections to Redis, unlike the
  // direct calls above.
  net.Quest(quest);
  ASSERT_TRUE(net_test::PumpUntil(engine, net, [&] { return !errors.empty(); }));

  // Back on the same port (with nothing kept: this Redis stores nothing on disk).
  ASSERT_TRUE(redis.Start(port));
  // The same service is used without being rebuilt, so connections left over from the stopped
  // process must not spoil this first request.
  skyhull_server::ServiceReply reply = Quest(m, 1);
  EXPECT_EQ(reply.status, 200);
  std::optional<GameRankList> board = BoardFrom(reply);
  ASSERT_TRUE(board);
  // An empty board is a normal 200 answer with place 0, distinct from the 503 given when Redis
  // cannot be asked.
  EXPECT_TRUE(board->list.empty());
  EXPECT_EQ(board->UserRank, 0);
}

// The name must be strictly valid UTF-8 and its characters are then judged too: U+0085 and U+2028
// are well encoded but still refused. A space between letters is fine, whereas the test above
// refuses a name of spaces alone.
TEST(RankService, NickNameRules) {
  EXPECT_TRUE(RankService::ValidNickName("Pilot"));
  EXPECT_TRUE(RankService::ValidNickName("Ab Cd"));
  EXPECT_TRUE(RankService::ValidNickName("飞行员"));
  EXPECT_FALSE(RankService::ValidNickName(""));
  // The lengths are spelled out so that exactly these bytes are tested. C3 announces a second byte
  // that never comes, C0 AF spends two bytes on a character that fits in one, and ED A0 80 encodes
  // U+D800.
  EXPECT_FALSE(RankService::ValidNickName(std::string("\xC3", 1)));          // cut short
  EXPECT_FALSE(RankService::ValidNickName(std::string("\xC0\xAF", 2)));      // overlong '/'
  EXPECT_FALSE(RankService::ValidNickName(std::string("\xED\xA0\x80", 3)));  // a surrogate
  EXPECT_FALSE(RankService::ValidNickName("a\xC2\x85"));                     // a C1 control
  EXPECT_FALSE(RankService::ValidNickName("a\xE2\x80\xA8"));                 // line separator
}

}  // namespace

// The leaderboard client against a loopback data server: what each request carries, how each
// reply is decoded, and replies that carry nothing usable.
#include "services/net/rank_connect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/common/common_tool.h"
#include "services/net/fake_data_server.h"
#include "services/net/net_mgr.h"
#include "support/engine_fixture.h"

namespace {

using net_test::Answer;
using net_test::FakeDataServer;
using net_test::Received;
using net_test::Reply;
using nlohmann::json;
using OrvBasic::Common::CommonTool;
using OrvBasic::Common::NetMgr;

// What the client told its subscribers.
struct Heard {
  // The callbacks hold this, so the object must neither move nor go away while the client may
  // still call them. Assigning them replaces whatever the client had before.
  explicit Heard(RankConnect& client) {
    // A null list is a call too: it is kept as an empty optional, which tells "answered without a
    // list" from "not called". The list itself is copied, so it can be examined after the callback
    // has returned.
    client.afterGetResult = [this](const GameRankList* list) { lists.push_back(list ? std::optional(*list) : std::nullopt); };
    client.changeCountry = [this](int32_t id) { countries.push_back(id); };
    client.changeNickName = [this](const std::string& name) { names.push_back(name); };
  }
  std::vector<std::optional<GameRankList>> lists;
  std::vector<int32_t> countries;
  std::vector<std::string> names;
};

class RankConnectTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.started()); }

  // Covers messages whose reply is awaited; the request test below waits on the server's count
  // instead.
  bool PumpUntilAnswered() {
    return net_test::PumpUntil(engine, net, [&] { return net.webchannel().trackedCount() == 0; });
  }

  FakeDataServer server;  // before the engine, so the engine's requests end before the server stops
  engine::Engine engine{skyhull_test::HeadlessOptions()};
  NetMgr net{server.baseUrl()};
};

TEST_F(RankConnectTest, RequestsCarryTheirFieldsAndTheMachineId) {
  struct Case {
    const char* name;
    std::function<void(RankConnect&)> send;
    uint32_t number;
    json fields;  // beside KindID and Machine
  };
  // Key spelling counts: the score sends "RankType", the leaderboard request "rankType". Score
  // travels as 1 and Star as 2, and 1234.5 is exact as a float, so it compares equal to the
  // double.
  const Case cases[] = {
      {"score", [](RankConnect& c) { c.SendRequest(1234.5f, RankType::Score); }, 20005,
       {{"NickName", "Ace"}, {"RankType", 1}, {"Num", 1234.5}}},
      {"leaderboard", [](RankConnect& c) { c.SendQuest(RankType::Star); }, 20006, {{"rankType", 2}}},
      {"country", [](RankConnect& c) { c.SendCountryID(5); }, 20007, {{"CountryID", 5}}},
      {"nickname", [](RankConnect& c) { c.SendNickname("Zoë"); }, 20008, {{"NickName", "Zoë"}}},
  };
  server.Answers([](const Received& got) { return Answer{200, Reply(got.number)}; });
  const std::string machine = CommonTool::GetMachineID();
  ASSERT_EQ(machine.size(), 32u);
  EXPECT_EQ(machine.find_first_not_of("0123456789abcdef"), std::string::npos);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each case. The previous one is gone by then and has released the reply
    // numbers, so this one can take them.
    RankConnect client(net, 86, "Ace");
    // The server keeps the requests of all cases, so the wait below looks for one more than this,
    // not for a fixed count.
    size_t before = server.receivedCount();
    c.send(client);
    // Waiting for the server's count makes sure that the body is there to read; waiting for the
    // engine leaves no request running into the next case.
    ASSERT_TRUE(net_test::PumpUntil(engine, net, [&] {
      return server.receivedCount() == before + 1 && engine.web().activeCount() == 0;
    }));

    Received got = server.received().back();
    EXPECT_EQ(got.number, c.number);
    json expected = c.fields;
    expected["KindID"] = 19;
    expected["Machine"] = machine;
    // With exceptions off, a broken body parses to a discarded value, which equals nothing, so the
    // check fails with the body printed instead of throwing. Objects compare without regard to key
    // order, but a surplus or missing key makes them differ.
    EXPECT_EQ(json::parse(got.body, nullptr, false), expected) << got.body;
  }
}

TEST_F(RankConnectTest, LeaderboardReplyIsDecodedFieldByFieldWhoeverAskedForIt) {
  // The answer to a country request: the reply's own number picks the handler.
  server.Answers([](const Received&) {
    return Answer{200, Reply(20006, R"({"list":[{"Rank":1,"NickName":"Ace","Num":99.5,"CountryID":86,"Machine":"m1"},)"
                                    R"({"Rank":2,"NickName":"Bo","Num":80,"CountryID":1,"Machine":"m2"}],)"
                                    R"("UserRank":12,"UserNickName":"Me","UserNum":3.25,"UserCountryID":5,"RankType":2})")};
  });
  // Starts with country 0, so the 5 checked at the end must come from SendCountryID.
  RankConnect client(net, 0, "Me");
  Heard heard(client);

  client.SendCountryID(5);
  ASSERT_TRUE(PumpUntilAnswered());

  ASSERT_EQ(heard.lists.size(), 1u);
  ASSERT_TRUE(heard.lists[0].has_value());
  const GameRankList& list = *heard.lists[0];
  ASSERT_EQ(list.list.size(), 2u);
  EXPECT_EQ(list.list[0].Rank, 1);
  EXPECT_EQ(list.list[0].NickName, "Ace");
  EXPECT_FLOAT_EQ(list.list[0].Num, 99.5f);
  EXPECT_EQ(list.list[0].CountryID, 86);
  EXPECT_EQ(list.list[0].Machine, "m1");
  EXPECT_EQ(list.list[1].Rank, 2);
  EXPECT_EQ(list.list[1].NickName, "Bo");
  EXPECT_FLOAT_EQ(list.list[1].Num, 80.0f);
  EXPECT_EQ(list.list[1].CountryID, 1);
  EXPECT_EQ(list.list[1].Machine, "m2");
  EXPECT_EQ(list.UserRank, 12);
  EXPECT_EQ(list.UserNickName, "Me");
  EXPECT_FLOAT_EQ(list.UserNum, 3.25f);
  EXPECT_EQ(list.UserCountryID, 5);
  EXPECT_EQ(list.RankType, 2);
  // No 20007 reply came, so the country subscriber stays silent and the value set by the request
  // stands.
  EXPECT_TRUE(heard.countries.empty());
  EXPECT_EQ(client.countryID(), 5);
}

TEST_F(RankConnectTest, ServerAnswerOverridesCountryAndNickname) {
  server.Answers([](const Received& got) {
    if (got.number == 20007) return Answer{200, Reply(20007, R"({"KindID":19,"Machine":"m","CountryID":7})")};
    return Answer{200, Reply(20008, R"({"KindID":19,"Machine":"m","NickName":"Ace_1"})")};
  });
  RankConnect client(net, 0, "");
  Heard heard(client);

  client.SendCountryID(5);
  client.SendNickname("Ace");
  // Nothing has been pumped yet: the client takes over what it sends at once, and the answers
  // replace it later, 5 by 7 and "Ace" by "Ace_1".
  EXPECT_EQ(client.countryID(), 5);
  EXPECT_EQ(client.nickName(), "Ace");
  ASSERT_TRUE(PumpUntilAnswered());

  EXPECT_EQ(client.countryID(), 7);
  EXPECT_EQ(client.nickName(), "Ace_1");
  // A single entry shows that the local change to 5 was not announced, just the server's 7.
  EXPECT_EQ(heard.countries, std::vector<int32_t>{7});
  EXPECT_EQ(heard.names, std::vector<std::string>{"Ace_1"});
}

TEST_F(RankConnectTest, RepliesWithoutUsablePayloadChangeNothing) {
  // No payload, JSON cut short, and valid JSON with a wrong type for each of the three messages.
  // The same text answers all three requests, each under its own number.
  const char* payloads[] = {"", "{\"list\":", "{\"CountryID\":\"x\",\"NickName\":3,\"list\":{}}"};
  for (const char* payload : payloads) {
    SCOPED_TRACE(payload);
    server.Answers([payload](const Received& got) { return Answer{200, Reply(got.number, payload)}; });
    // Lives for one pass, so its reply numbers are free again for the next client.
    RankConnect client(net, 0, "");
    Heard heard(client);

    client.SendQuest(RankType::Score);
    client.SendCountryID(5);
    client.SendNickname("Ace");
    ASSERT_TRUE(PumpUntilAnswered());

    // The leaderboard subscriber is still called, once and with null, so whoever waits for the
    // list learns that none came. Country and nickname keep the values that were sent, and their
    // subscribers hear nothing.
    ASSERT_EQ(heard.lists.size(), 1u);
    EXPECT_FALSE(heard.lists[0].has_value());
    EXPECT_TRUE(heard.countries.empty());
    EXPECT_TRUE(heard.names.empty());
    EXPECT_EQ(client.countryID(), 5);
    EXPECT_EQ(client.nickName(), "Ace");
  }
}

TEST_F(RankConnectTest, OnlyOneClientHoldsTheReplyNumbers) {
  auto first = std::make_unique<RankConnect>(net, 0, "One");
  // The reply numbers are already held by the first client, so this one is built but does not
  // listen.
  auto second = std::make_unique<RankConnect>(net, 0, "Two");
  Heard heardFirst(*first), heardSecond(*second);
  EXPECT_TRUE(first->listening());
  EXPECT_FALSE(second->listening());

  // The refused client gives up nothing when it goes.
  second.reset();
  EXPECT_TRUE(net.HasListener(2, 6));
  // The payload names just UserRank, which is enough: missing keys keep their defaults.
  server.Answers([](const Received&) { return Answer{200, Reply(20006, "{\"UserRank\":3}")}; });
  first->SendQuest(RankType::Score);
  ASSERT_TRUE(PumpUntilAnswered());
  ASSERT_EQ(heardFirst.lists.size(), 1u);
  EXPECT_EQ(heardFirst.lists[0]->UserRank, 3);

  // The holder gives back all its numbers when it is destroyed, so a later client could register
  // for them.
  first.reset();
  EXPECT_FALSE(net.HasListener(2, 6));
  EXPECT_FALSE(net.HasListener(2, 7));
  EXPECT_FALSE(net.HasListener(2, 8));
}

TEST_F(RankConnectTest, OutlivingItsChannelIsHarmless) {
  // Owned apart from the fixture's net, so it can be destroyed while the client still refers to
  // it.
  auto channel = std::make_unique<NetMgr>(server.baseUrl());
  RankConnect client(*channel, 3, "Ace");
  channel.reset();

  client.SendQuest(RankType::Score);
  // Nothing reaches the network, yet the local country changes as usual. The client's own
  // destructor then also runs without a channel.
  client.SendCountryID(4);
  EXPECT_EQ(client.countryID(), 4);
  EXPECT_EQ(engine.web().activeCount(), 0u);
}

}  // namespace

// The message channel against a loopback data server: addresses, scrambling, reply routing,
// failures reaching the error subscribers, and the silent offline channel.
#include "services/net/net_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/common/log_helper.h"
#include "framework/common/xdebug.h"
#include "services/net/fake_data_server.h"
#include "protocol/json_message.h"
#include "support/engine_fixture.h"

namespace {

using net_test::Answer;
using net_test::Bytes;
using net_test::FakeDataServer;
using net_test::Received;
using net_test::Reply;
using net_test::Text;
using OrvBasic::Common::JsonFields;
using OrvBasic::Common::JsonMessage;
using OrvBasic::Common::MessageIDAttribute;
using OrvBasic::Common::NetMgr;

// These tests send messages through NetMgr to a FakeDataServer on the loopback address and check
// what arrives at each end. A test scripts the server's answers, sends with Quest or Send, then
// pumps frames until the channel or the engine has nothing outstanding. Replies and failures are
// handed over during that pumping, on the test's own thread, and land in ListenerLog and ErrorLog.
// The server undoes the client's scrambling, so bodies can be compared as plain text.
class ProbeMessage : public JsonMessage {
 public:
  std::optional<MessageIDAttribute> messageID() const override { return MessageIDAttribute{2, 6}; }
  // The order of these calls is the order of the fields in the JSON, which the first test compares
  // as an exact string.
  void VisitFields(JsonFields& fields) override {
    fields.Field("Name", Name);
    fields.Field("Count", Count);
  }
  // The non-ASCII letter checks that text travels as UTF-8 bytes and is not escaped.
  std::string Name = "Zoë";
  int32_t Count = 3;
};

// Does not override messageID(), so it has no numbers from which an address could be built.
class UnnumberedMessage : public JsonMessage {
 public:
  void VisitFields(JsonFields& fields) override {}
};

// Every listener call, with its payload.
struct ListenerLog {
  // The returned function holds a pointer to this log, so the log must outlive every call the
  // channel may make to it.
  NetMgr::Listener Listener() {
    return [this](std::span<const uint8_t> data) { payloads.push_back(Text(data)); };
  }
  std::vector<std::string> payloads;
};

struct ErrorLog {
  void OnError(const std::string& error) { errors.push_back(error); }
  // Built from an object and a method rather than a lambda, so a second call yields a listener
  // that matches the first. Unsubscribing relies on that.
  NetMgr::ErrorListener Listener() { return NetMgr::ErrorListener(this, &ErrorLog::OnError); }
  std::vector<std::string> errors;
};

class NetMgrTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a server that
  // did not start.
  void SetUp() override { ASSERT_TRUE(server.started()); }

  bool Pump(const std::function<bool()>& done) { return net_test::PumpUntil(engine, net, done); }
  // Suits tests that use Quest. Those that use Send wait for the server's count and the engine's
  // active requests instead.
  bool PumpUntilAnswered() { return Pump([&] { return net.webchannel().trackedCount() == 0; }); }

  FakeDataServer server;  // before the engine, so the engine's requests end before the server stops
  engine::Engine engine{skyhull_test::HeadlessOptions()};
  // Takes its address from the server, so it must be declared after it. As the last member it is
  // also destroyed first.
  NetMgr net{server.baseUrl()};
};

TEST_F(NetMgrTest, PostsScrambledBodyToBaseAddressFollowedByMessageNumber) {
  // All 256 byte values in one body, so every entry of the send table is exercised.
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  server.Answers([](const Received& got) { return Answer{200, Reply(got.number)}; });

  net.Quest(ProbeMessage());
  net.Send(1, 8, Bytes(everyByte));
  net.Send(2, 5, {});
  // The server counts a request before it answers, so the count alone could be reached with
  // replies still on their way.
  ASSERT_TRUE(Pump([&] { return server.receivedCount() == 3 && engine.web().activeCount() == 0; }));

  std::vector<Received> got = server.received();
  // The requests may reach the server in any order, so they are sorted by number before being
  // checked one by one.
  std::sort(got.begin(), got.end(), [](const Received& a, const Received& b) { return a.number < b.number; });
  // The number is main * 10000 + sub: main 1 and sub 8 give 10008, main 2 and sub 5 give 20005.
  EXPECT_EQ(got[0].number, 10008u);
  EXPECT_EQ(got[0].body, everyByte);
  EXPECT_EQ(got[1].number, 20005u);
  EXPECT_EQ(got[1].body, "");
  EXPECT_EQ(got[2].number, 20006u);
  EXPECT_EQ(got[2].body, "{\"Name\":\"Zoë\",\"Count\":3}");
  // No byte travels as itself.
  for (size_t i = 0; i < got[0].wire.size(); ++i) EXPECT_NE(got[0].wire[i], everyByte[i]) << "byte " << i;
}

TEST_F(NetMgrTest, ReplyGoesToTheListenerOfTheNumberItStartsWith) {
  ListenerLog leaderboard, country;
  ASSERT_TRUE(net.RegisterListener(2, 6, leaderboard.Listener()));
  ASSERT_TRUE(net.RegisterListener(2, 7, country.Listener()));
  // The request is 20006 but the reply starts with 20007, so only routing by the reply's own
  // number reaches the second listener.
  server.Answers([](const Received&) { return Answer{200, Reply(20007, "{\"CountryID\":7}")}; });

  net.Quest(2, 6, Bytes("{}"));
  ASSERT_TRUE(PumpUntilAnswered());

  EXPECT_TRUE(leaderboard.payloads.empty());
  EXPECT_EQ(country.payloads, std::vector<std::string>{"{\"CountryID\":7}"});
}

TEST_F(NetMgrTest, RepliesByShape) {
  struct Case {
    const char* name;
    std::string reply;
    std::vector<std::string> heard;  // by the listener of 20006
    bool warned;
  };
  // A reply needs four bytes for its number. Exactly four still call the listener, with an empty
  // payload, while three or none are dropped with a warning. A complete number that nobody listens
  // to is dropped without one.
  const Case cases[] = {
      {"exactly the number", Reply(20006), {""}, false},
      {"number and payload", Reply(20006, "[1]"), {"[1]"}, false},
      {"unknown number", Reply(20099, "{}"), {}, false},
      {"three bytes", Reply(20006).substr(0, 3), {}, true},
      {"empty", "", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListenerLog listener;
    // The previous row's listener points to a log that no longer exists and would also make the
    // new registration fail. On the first row there is nothing to remove, which must do no harm.
    net.UnRegisterListener(2, 6);
    ASSERT_TRUE(net.RegisterListener(2, 6, listener.Listener()));
    server.Answers([&c](const Received&) { return Answer{200, c.reply}; });
    skyhull_test::LogCapture warnings;

    net.Quest(2, 6, {});
    ASSERT_TRUE(PumpUntilAnswered());

    EXPECT_EQ(listener.payloads, c.heard);
    // Looks for the channel's name, so that a warning from elsewhere does not count.
    EXPECT_EQ(warnings.Contains("NetMgr"), c.warned);
  }
}

TEST_F(NetMgrTest, SecondListenerIsRefusedAndTheFirstKeepsReceiving) {
  LogHelper::Init();  // the refusal is reported on the Net channel, which is off until then
  // A destructor does the reset because a failing ASSERT returns from the test early, and the open
  // channel would then leak into later tests.
  struct ChannelReset {
    ~ChannelReset() { XDebug::Reset(); }
  } reset;
  skyhull_test::LogCapture errors(engine::LogLevel::Error);
  ListenerLog first, second;

  ASSERT_TRUE(net.RegisterListener(2, 6, first.Listener()));
  EXPECT_FALSE(net.RegisterListener(2, 6, second.Listener()));
  // Must be fatal, since the lines below index the first entry.
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("[net]"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find("main 2 sub 6"), std::string::npos) << errors.lines[0];

  server.Answers([](const Received&) { return Answer{200, Reply(20006, "ok")}; });
  net.Quest(2, 6, {});
  ASSERT_TRUE(PumpUntilAnswered());
  EXPECT_EQ(first.payloads, std::vector<std::string>{"ok"});
  EXPECT_TRUE(second.payloads.empty());
}

TEST_F(NetMgrTest, FailedRequestsReachEveryErrorSubscriber) {
  test_support::RefusedPort refused;
  struct Case {
    const char* name;
    std::string baseUrl;
    Answer answer;
    std::string errorHas;
  };
  // The hanging answer is held for up to 20 seconds, longer than the ten the pump allows, so that
  // row passes only if the client gives up by itself.
  const Case cases[] = {
      {"server error", server.baseUrl(), Answer{500, Reply(20006, "{}")}, "HTTP 500"},
      {"time-out", server.baseUrl(), Answer{200, Reply(20006), true}, "timed out"},
      {"unreachable", refused.url("/data/"), Answer{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has its own channel, because the address is fixed at construction and subscribers
    // must not carry over.
    NetMgr channel(c.baseUrl);
    channel.webchannel().timeouts({0.3f, 30.0f, 600.0f});  // a time-out the test can wait for
    ErrorLog one, two, gone;
    ListenerLog listener;
    channel.ResisterErrorListener(one.Listener());
    channel.ResisterErrorListener(two.Listener());
    channel.ResisterErrorListener(gone.Listener());
    // Subscribed and then removed, to show that removal takes out this one subscriber and leaves
    // the other two.
    channel.UnResisterErrorListener(gone.Listener());
    channel.RegisterListener(2, 6, listener.Listener());
    server.Answers([&c](const Received&) { return c.answer; });

    channel.Quest(2, 6, Bytes("{}"));
    ASSERT_TRUE(net_test::PumpUntil(engine, channel, [&] { return channel.webchannel().trackedCount() == 0; }));

    ASSERT_EQ(one.errors.size(), 1u);
    EXPECT_NE(one.errors[0], "");
    EXPECT_NE(one.errors[0].find(c.errorHas), std::string::npos) << one.errors[0];
    // Both subscribers must get the same single message, not one each from separate reports.
    EXPECT_EQ(two.errors, one.errors);
    EXPECT_TRUE(gone.errors.empty());
    EXPECT_TRUE(listener.payloads.empty());
  }
}

TEST_F(NetMgrTest, MessagesSentWithoutReplyNeverReportFailures) {
  ErrorLog errors;
  net.ResisterErrorListener(errors.Listener());
  server.Answers([](const Received&) { return Answer{500, "broken"}; });

  net.Send(2, 5, Bytes("{}"));
  ASSERT_TRUE(Pump([&] { return server.receivedCount() == 1 && engine.web().activeCount() == 0; }));
  // A few more updates after the request has ended, to give a late report the chance to show up.
  for (int frame = 0; frame < 3; ++frame) net.OnUpdate();

  EXPECT_TRUE(errors.errors.empty());
}

TEST_F(NetMgrTest, ClearDropsTrackedRequestsAndListeners) {
  ListenerLog listener;
  ErrorLog errors;
  net.RegisterListener(2, 6, listener.Listener());
  net.ResisterErrorListener(errors.Listener());
  server.Answers([](const Received&) { return Answer{200, Reply(20006, "late")}; });

  net.Quest(2, 6, {});
  // Called before any frame has run, so the request is dropped while its reply is still to come.
  net.Clear();
  EXPECT_EQ(net.webchannel().trackedCount(), 0u);
  EXPECT_FALSE(net.HasListener(2, 6));
  // Waits until the engine is done with the request, so that the silence checked below is not just
  // a reply that has yet to arrive.
  ASSERT_TRUE(Pump([&] { return engine.web().activeCount() == 0; }));

  EXPECT_TRUE(listener.payloads.empty());
  EXPECT_TRUE(errors.errors.empty());
}

TEST_F(NetMgrTest, ListenerMayUnregisterItselfWhileCalled) {
  int calls = 0;
  net.RegisterListener(2, 6, [&](std::span<const uint8_t>) {
    ++calls;
    // Removes the function that is running at this moment, so the channel must cope with its
    // listener table changing during the call.
    net.UnRegisterListener(2, 6);
  });
  server.Answers([](const Received&) { return Answer{200, Reply(20006, "once")}; });

  net.Quest(2, 6, {});
  net.Quest(2, 6, {});
  ASSERT_TRUE(PumpUntilAnswered());

  // Both requests are answered with 20006, but the second reply finds no listener left.
  EXPECT_EQ(calls, 1);
}

TEST_F(NetMgrTest, MessageWithoutNumbersIsNotSent) {
  skyhull_test::LogCapture warnings;
  net.Quest(UnnumberedMessage());
  net.Send(UnnumberedMessage());

  // Checked without running a frame: a message with no numbers must be turned away in the call
  // itself.
  EXPECT_EQ(net.webchannel().trackedCount(), 0u);
  EXPECT_EQ(engine.web().activeCount(), 0u);
  EXPECT_TRUE(warnings.Contains("MessageIDAttribute"));
}

TEST(NetMgr, WithoutAddressStaysSilent) {
  engine::Engine engine{skyhull_test::HeadlessOptions()};
  // Captures from Info level up, so even a harmless line would fail the test. It is created after
  // the engine, which keeps the engine's start-up lines out.
  skyhull_test::LogCapture lines(engine::LogLevel::Info);
  NetMgr net;
  ErrorLog errors;
  ListenerLog listener;
  net.ResisterErrorListener(errors.Listener());
  net.RegisterListener(2, 6, listener.Listener());

  // ProbeMessage has valid numbers, so the lack of an address is the only reason for it not to be
  // sent.
  net.Quest(ProbeMessage());
  net.Send(ProbeMessage());
  for (int frame = 0; frame < 5; ++frame) {
    engine.Step();
    net.OnUpdate();
  }

  EXPECT_EQ(engine.web().activeCount(), 0u);
  EXPECT_EQ(net.webchannel().trackedCount(), 0u);
  EXPECT_TRUE(errors.errors.empty());
  EXPECT_TRUE(listener.payloads.empty());
  EXPECT_TRUE(lines.lines.empty());
}

}  // namespace

// The in-house collection back-end on the wire: what the collection server receives once it
// has undone the send table, and what happens when there is no server to receive it.
#include "analytics/ic_vor_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/facebook_analytics_config.h"
#include "analytics/ic_vor_config.h"
#include "analytics/ic_vor_tool.h"
#include "engine/core/engine.h"
#include "engine/net/web_requests.h"
#include "engine/platform/device_info.h"
#include "protocol/byte_maps.h"
#include "support/engine_fixture.h"
#include "support/loopback_server.h"

namespace {

using IC::IcVor::IcVorConfig;

// Runs the collection back-end against a loopback server and checks what arrives. The server's
// handler stores each raw body, PumpUntilIdle steps the engine until no request is active, and
// Received then undoes the byte table and parses the JSON. Tests must pump before they read,
// because sending only starts a request. Other cases check that an empty address or a foreign
// configuration starts no request, and that addresses which cannot be reached do not leave one
// hanging.
class IcVorMgr : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Post("/collect", [this](const auto& req, auto& res) {
      // The handler can run on a different thread from the test, so each access to bodies takes
      // the lock.
      std::lock_guard lock(mutex);
      bodies.push_back(req.body);
      res.status = 200;
    });
    ASSERT_TRUE(server.Start());
  }

  IcVorConfig Config(std::string url) {
    IcVorConfig config;
    config.isEnabled = true;
    config.TypeID = 7;
    config.Url = std::move(url);
    return config;
  }

  // Steps frames until every request has finished (a real network round trip, so bounded by
  // wall time rather than by frames).
  bool PumpUntilIdle() {
    // The ten-second limit turns a request that never ends into a failed assertion instead of a
    // hung test. steady_clock is not moved by changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine.web().activeCount() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Requests finish through the engine's frames, so waiting without stepping would not bring
      // the count down. The short sleep leaves the network time to work.
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // The bodies as the collection server reads them: inverse table, then JSON.
  std::vector<nlohmann::json> Received() {
    std::lock_guard lock(mutex);
    std::vector<nlohmann::json> messages;
    // Each body is copied, so the stored ones stay scrambled and Received can be called again.
    for (std::string body : bodies) {
      // The cast to unsigned char matters: where char is signed, a byte of 0x80 or more would give
      // a negative index.
      for (char& c : body) c = static_cast<char>(OrvBasic::Common::kSendByteMapInverse[static_cast<unsigned char>(c)]);
      messages.push_back(nlohmann::json::parse(body));
    }
    return messages;
  }

  test_support::LoopbackServer server;  // before the engine, so the engine's requests end first
  engine::Engine engine{skyhull_test::HeadlessOptions()};
  std::mutex mutex;
  std::vector<std::string> bodies;
};

// Finds a message by key, so the tests do not depend on the order of arrival. The result points
// into the caller's vector, which must outlive it, and is null when no message matches.
const nlohmann::json* FindByMainKey(const std::vector<nlohmann::json>& messages, const std::string& key) {
  for (const auto& m : messages)
    if (m.value("MainKey", "") == key) return &m;
  return nullptr;
}

TEST_F(IcVorMgr, LoginAndEventsReachTheServerFieldByField) {
  IC::IcVor::IcVorMgr vor;
  // Init sends a message of its own, "GameLogin", so three events make the four bodies expected
  // below.
  vor.Init(Config(server.url("/collect")));
  vor.SendEvent("Start");
  vor.SendEvent("LoginTime", "19:00");
  vor.SendEvent("GameOver", {{"score", "9999"}, {"seconds", "56"}});
  ASSERT_TRUE(PumpUntilIdle());

  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(bodies.size(), 4u);
    // Scrambled on the wire: no body reads as the JSON it carries.
    for (const std::string& body : bodies) EXPECT_NE(body.front(), '{');
  }
  const std::vector<nlohmann::json> messages = Received();
  const std::string machine = IC::IcVor::IcVorTool::GetMD5String(engine::DeviceInfo::UniqueIdentifier(engine.prefs()));
  ASSERT_EQ(machine.size(), 32u);
  for (const nlohmann::json& m : messages) {
    // The six fields are MainKey, checked by the lookups below, and the five tested here; an extra
    // one would fail the count.
    EXPECT_EQ(m.size(), 6u) << m.dump();
    EXPECT_EQ(m["PackageName"], IcVorConfig::kDefaultPackageName);
    EXPECT_EQ(m["TypeID"], 7);
    EXPECT_EQ(m["Machine"], machine);
    EXPECT_EQ(m["SubKey"], "");
    EXPECT_TRUE(m["Dic"].is_object());
  }

  const nlohmann::json* login = FindByMainKey(messages, "GameLogin");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ((*login)["Dic"], (nlohmann::json{{"PhoneModel", "android_Unknow"},
                                             {"SystemBuild", engine::DeviceInfo::OperatingSystem()},
                                             {"TeleOperators", "android_Unknow"}}));
  const nlohmann::json* keyOnly = FindByMainKey(messages, "Start");
  ASSERT_NE(keyOnly, nullptr);
  // An event with only a key still carries an empty object, not null or a missing field.
  EXPECT_EQ((*keyOnly)["Dic"], nlohmann::json::object());
  const nlohmann::json* keyValue = FindByMainKey(messages, "LoginTime");
  ASSERT_NE(keyValue, nullptr);
  // For a single value the event's key serves twice, as MainKey and as the name of the one entry
  // in Dic.
  EXPECT_EQ((*keyValue)["Dic"], (nlohmann::json{{"LoginTime", "19:00"}}));
  const nlohmann::json* dict = FindByMainKey(messages, "GameOver");
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ((*dict)["Dic"], (nlohmann::json{{"score", "9999"}, {"seconds", "56"}}));
}

TEST_F(IcVorMgr, TextThatIsNotUtf8StillSends) {
  IC::IcVor::IcVorMgr vor;
  vor.Init(Config(server.url("/collect")));
  // 0xff can never occur in UTF-8, and 0xc3 opens a two-byte character whose second byte is
  // absent. Key and value are thus broken in different ways, and each bad byte must come back as
  // U+FFFD.
  vor.SendEvent("bad\xff", "\xc3");
  ASSERT_TRUE(PumpUntilIdle());
  const std::vector<nlohmann::json> messages = Received();
  const nlohmann::json* bad = FindByMainKey(messages, "bad\xef\xbf\xbd");  // U+FFFD in place of the byte
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ((*bad)["Dic"]["bad\xef\xbf\xbd"], "\xef\xbf\xbd");
}

TEST_F(IcVorMgr, AnEmptyAddressPostsNothingAndIsNoFault) {
  // Capturing starts before Init, so a warning from Init would be caught as well.
  skyhull_test::LogCapture warnings;
  IC::IcVor::IcVorMgr vor;
  vor.Init(Config(""));
  vor.SendEvent("Start");
  vor.SendEvent("LoginTime", "19:00");
  // No pumping is needed: the count is read straight after sending, when a started request would
  // still be active.
  EXPECT_EQ(engine.web().activeCount(), 0u);
  EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(IcVorMgr, UnreachableAddressesAreDropped) {
  test_support::RefusedPort refused;
  // Three ways to fail: a refused connection, text that is no address, and a scheme other than
  // HTTP. In each case the requests must end within the time limit.
  for (const std::string& url : {refused.url("/collect"), std::string("not an address"), std::string("ftp://x/y")}) {
    IC::IcVor::IcVorMgr vor;
    vor.Init(Config(url));
    vor.SendEvent("Start");
    ASSERT_TRUE(PumpUntilIdle()) << url;
  }
  // Nothing reached the server, and it still takes the next back-end's messages.
  IC::IcVor::IcVorMgr live;
  live.Init(Config(server.url("/collect")));
  ASSERT_TRUE(PumpUntilIdle());
  // The single message is the login sent by live's Init, which also shows that none of the earlier
  // ones arrived.
  EXPECT_EQ(Received().size(), 1u);
}

TEST_F(IcVorMgr, AnotherBackEndsConfigurationIsRefused) {
  skyhull_test::LogCapture warnings;
  IC::IcVor::IcVorMgr vor;
  IC::Analytics::FacebookAnalyticsConfig other;
  vor.Init(other);
  // Sending after the refused Init must start no request either.
  vor.SendEvent("Start");
  EXPECT_EQ(engine.web().activeCount(), 0u);
  EXPECT_TRUE(warnings.Contains("IC.Analytics.FacebookAnalyticsMgr"));
}

}  // namespace

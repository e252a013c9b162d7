// GameConst: the ad-rule URL list, formatted once, with the server from the settings.
#include "game/data/game_const.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

// Checks how the ad-rule URL list follows the configured server: empty without one, then built
// once and handed out by reference. The server is static state shared by both tests, so each ends
// with a reset. An empty read before the server is set must not fix the list as empty.
TEST(GameConst, AdRuleUrlIsFormattedOnceFromTheConfiguredServer) {
  GameConst::ResetADCfgServer();
  EXPECT_TRUE(GameConst::ADCfgUrl().empty());
  GameConst::SetADCfgServer("rules.example.test", 8080);
  const std::vector<std::string>& urls = GameConst::ADCfgUrl();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "http://rules.example.test:8080/Config/19/1/ADRuleCfg_Android.json");
  EXPECT_EQ(&GameConst::ADCfgUrl(), &urls);
  EXPECT_EQ(GameConst::ADCfgUrl()[0], urls[0]);
  GameConst::ResetADCfgServer();
}

TEST(GameConst, ServerThatIsNotAHostAndPortIsRefused) {
  skyhull_test::LogCapture log;
  // Covers a scheme, a space, an empty host, and ports on either side of 1 to 65535.
  for (auto [host, port] : {std::pair<const char*, int>{"http://x", 80}, {"a b", 80}, {"", 80}, {"host", 0},
                            {"host", 70000}}) {
    GameConst::SetADCfgServer(host, port);
    EXPECT_TRUE(GameConst::ADCfgUrl().empty()) << host << ":" << port;
  }
  EXPECT_TRUE(log.Contains("is not a host name and port"));
  GameConst::ResetADCfgServer();
}

}  // namespace

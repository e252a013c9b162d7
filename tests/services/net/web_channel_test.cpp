// The web channel's own contract: outcomes handed over in order, once, and Clear() from inside a
// callback dropping the rest.
#include "services/net/web_channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/web_requests.h"
#include "support/engine_fixture.h"
#include "support/loopback_server.h"

namespace {

using OrvBasic::Common::WebChannel;

struct Outcome {
  std::string erro;
  std::string data;
};

class WebChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Get("/item", [](const auto&, auto& res) { res.set_content("sky", "text/plain"); });
    server.Get("/missing", [](const auto&, auto& res) { res.status = 404; });
    ASSERT_TRUE(server.Start());
  }
  WebChannel::Callback Record() {
    return [this](const std::string& erro, std::vector<uint8_t> data) {
      outcomes.push_back({erro, std::string(data.begin(), data.end())});
    };
  }
  // Steps frames until the engine has finished every request, then lets the channel look once.
  bool PumpUntilIdle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine.web().activeCount() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    channel.OnUpdate();
    return true;
  }

  test_support::LoopbackServer server;  // before the engine, so the engine's requests end first
  engine::Engine engine{skyhull_test::HeadlessOptions()};
  WebChannel channel;
  std::vector<Outcome> outcomes;
};

TEST_F(WebChannelTest, HandsOverEachOutcomeOnceInOrder) {
  channel.Get(server.url("/missing"), Record());
  channel.Get(server.url("/item"), Record());
  channel.Send(server.url("/nowhere"), {1, 2}, Record());
  ASSERT_TRUE(PumpUntilIdle());
  channel.OnUpdate();

  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0].erro, "HTTP 404");
  EXPECT_EQ(outcomes[0].data, "");
  EXPECT_EQ(outcomes[1].erro, "");
  EXPECT_EQ(outcomes[1].data, "sky");
  EXPECT_EQ(outcomes[2].erro, "HTTP 404");  // no POST route
  EXPECT_EQ(channel.trackedCount(), 0u);
}

TEST_F(WebChannelTest, ClearFromACallbackDropsTheRest) {
  channel.Get(server.url("/item"), [this](const std::string&, std::vector<uint8_t>) {
    outcomes.push_back({"first", {}});
    channel.Clear();
  });
  channel.Get(server.url("/item"), Record());
  ASSERT_TRUE(PumpUntilIdle());

  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].erro, "first");
  EXPECT_EQ(channel.trackedCount(), 0u);
}

}  // namespace

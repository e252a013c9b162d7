// The data server's address setting: from the preference store or the resources folder, and
// nothing at all (not even a warning) when neither holds one.
#include "services/net/data_server_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::DataServerConfig;

// Expected result for the host and port in the configuration asset below: the setting holds only
// those, while the scheme in front and the path behind are added by BaseUrl.
constexpr const char* kUrlOf81 = "http://assets.example:81/GameStatic.asmx/GameStaticData";

// A data folder of its own, with or without the configuration asset.
class DataServerConfigTest : public ::testing::Test {
 protected:
  // A null asset means that no DataServer.json is written. The caller must keep the returned
  // engine alive: BaseUrl takes no argument and finds its settings through the running engine.
  std::unique_ptr<engine::Engine> MakeEngine(const char* asset) {
    dir = std::filesystem::temp_directory_path() /
          ("skyhull-data-server-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name depends only on seed and test, so a second call within one test gets the same
    // folder; emptying it removes the asset of the call before.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "resources");
    // Written before the engine is built, with the stream already closed.
    if (asset != nullptr) std::ofstream(dir / "resources" / "DataServer.json") << asset;
    engine::EngineOptions options = skyhull_test::HeadlessOptions();
    options.dataDir = dir.string();
    return std::make_unique<engine::Engine>(options);
  }
  void TearDown() override {
    // This overload reports errors through the code and does not throw, so a folder that cannot be
    // deleted does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
};

TEST_F(DataServerConfigTest, NoSettingMeansNoAddressAndNoComplaint) {
  auto engine = MakeEngine(nullptr);
  // Captures from Info upwards, so even a harmless remark would fail the test. It starts after the
  // engine is made, which keeps start-up lines out.
  skyhull_test::LogCapture lines(engine::LogLevel::Info);
  EXPECT_EQ(DataServerConfig::BaseUrl(), "");
  EXPECT_TRUE(lines.lines.empty());
}

TEST_F(DataServerConfigTest, HostFromThePreferenceStore) {
  // Outer spaces are trimmed and a port is kept. A scheme, a path, a user part or a space inside
  // makes the whole setting invalid: the result is an empty address and a warning, not a repaired
  // host. An empty host counts as not set and stays silent.
  struct Case {
    const char* host;
    const char* url;
    bool warned;
  };
  const Case cases[] = {
      {"", "", false},
      {"  game.example.org:8080 ", "http://game.example.org:8080/GameStatic.asmx/GameStaticData", false},
      {"127.0.0.1", "http://127.0.0.1/GameStatic.asmx/GameStaticData", false},
      {"http://game.example.org", "", true},
      {"game.example.org/other", "", true},
      {"user@game.example.org", "", true},
      {"game example", "", true},
  };
  auto engine = MakeEngine(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    skyhull_test::LogCapture warnings;
    // One engine serves all cases, so BaseUrl has to read the preference afresh on each call.
    engine->prefs().SetString(DataServerConfig::kHostPrefKey, c.host);
    EXPECT_EQ(DataServerConfig::BaseUrl(), c.url);
    EXPECT_EQ(!warnings.lines.empty(), c.warned);
  }
}

// The asset counts while the preference is unset; once that is set, it replaces the asset's host
// entirely, port included.
TEST_F(DataServerConfigTest, HostFromTheConfigurationAssetUnlessThePreferenceSetsOne) {
  auto engine = MakeEngine(R"({"host": "assets.example:81"})");
  EXPECT_EQ(DataServerConfig::BaseUrl(), kUrlOf81);
  engine->prefs().SetString(DataServerConfig::kHostPrefKey, "prefs.example");
  EXPECT_EQ(DataServerConfig::BaseUrl(), "http://prefs.example/GameStatic.asmx/GameStaticData");
}

// Three kinds of damage are tried: a host that is a number, text that is not JSON, and a list
// where an object is expected. Unlike a missing asset, each must be logged.
TEST_F(DataServerConfigTest, BrokenConfigurationAssetMeansNoAddress) {
  for (const char* asset : {"{\"host\": 81}", "not json", "[\"host\"]"}) {
    SCOPED_TRACE(asset);
    // The engine dies at the end of each round, before the next MakeEngine empties the folder it
    // was using.
    auto engine = MakeEngine(asset);
    skyhull_test::LogCapture warnings;
    EXPECT_EQ(DataServerConfig::BaseUrl(), "");
    EXPECT_TRUE(warnings.Contains("DataServer"));
  }
}

}  // namespace

// Shared set-up for the ad layer's tests: a headless engine over a throw-away data folder that
// holds the unit lists of two scripted networks (ADMOB and TopOn; Mintegral has no adapter),
// an ad centre whose outcomes and statistics are recorded, and a frame pump.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_center.h"
#include "ads/ad_center_config.h"
#include "ads/m_synchronization_context.h"
#include "ads/scripted/scripted_network.h"
#include "engine/core/engine.h"
#include "framework/common/xdebug.h"

namespace ads_test {

using namespace OrvBasic::AD;

inline constexpr const char* kRV1 = "admob-rv-1";
inline constexpr const char* kRV2 = "admob-rv-2";
inline constexpr const char* kIV = "admob-iv";
inline constexpr const char* kBanner = "admob-banner";
inline constexpr const char* kTopOnRV = "topon-rv-1";
inline constexpr uint32_t kSYS = 0x40000;

// A data folder of its own, removed afterwards.
class TempData {
 public:
  TempData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyhull-ads-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : std::string();
    std::filesystem::create_directories(dir + "/resources");
  }
  ~TempData() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir + "/resources/" + name) << text;
  }
  std::string dir;
};

inline engine::EngineOptions Options(const std::string& dataDir) {
  engine::EngineOptions o;
  o.headless = true;
  o.prefsPath = ":memory:";
  o.dataDir = dataDir;
  return o;
}

class AdFixture : public ::testing::Test {
 public:
  AdFixture() {
    data.Write("ADMOBConfig_Android.json", R"({
      "RewardedVideo": [{"adUnitId": "admob-rv-1"}, {"adUnitId": "admob-rv-2"}],
      "InterstitialVideo": [{"adUnitId": "admob-iv"}],
      "Interstitial": [{"adUnitId": "admob-is"}],
      "Native": [{"adUnitId": "admob-native"}],
      "Banner": [{"adUnitId": "admob-banner"}]})");
    data.Write("TopOnConfig_Android.json", R"({"RewardedVideo": [{"adUnitId": "topon-rv-1"}]})");
    ScriptedNetwork::Install(ADMgrType::ADMOB);
    ScriptedNetwork::Install(ADMgrType::TopOn);
    net.Reset();
    XDebug::SetLogActive(kSYS);
  }
  ~AdFixture() override {
    center.reset();
    net.Reset();
    ScriptedNetwork::Uninstall(ADMgrType::TopOn);
    MSynchronizationContext::Instance().Discard();
    XDebug::Reset();
  }

 protected:
  ADCenter& MakeCenter(std::vector<std::string> urls = {}) {
    center = std::make_unique<ADCenter>(std::move(urls), [this](const std::string& key, int32_t mask) {
      stats.push_back(key);
      masks.push_back(mask);
    });
    center->OnResult.Add([this](int32_t id, const std::string& e) { plays.emplace_back(id, e); });
    center->OnLoadResult.Add([this](int32_t id, const std::string& e) { loads.emplace_back(id, e); });
    return *center;
  }

  // Applies a configuration written as JSON (a fresh centre when there is none).
  void Apply(const std::string& json) {
    if (!center) MakeCenter();
    auto cfg = ADCenterConfig::FromJson(json);
    ASSERT_TRUE(cfg.has_value()) << json;
    center->LoadCfg(*cfg);
  }

  // One frame of `seconds`, then the centre's pump, as its owner would.
  void Frame(double seconds = 1.0 / 60.0, int count = 1) {
    for (int i = 0; i < count; ++i) {
      engine.Step(seconds);
      if (center) center->OnUpdate();
    }
  }

  using Outcomes = std::vector<std::pair<int32_t, std::string>>;

 public:  // open to the tables of cases that tests build
  TempData data;
  engine::Engine engine{Options(data.dir)};
  ScriptedNetwork& net = ScriptedNetwork::Get();
  std::unique_ptr<ADCenter> center;
  Outcomes plays, loads;
  std::vector<std::string> stats;
  std::vector<int32_t> masks;
};

}  // namespace ads_test

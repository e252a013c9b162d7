// The ad demo bench: its rule buttons load and then play, pressed through the ImGui overlay.
#include "ads/ad_demo.h"

#include "ad_fixture.h"
#include "ads/ad_rule.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/debuggui/imgui_overlay.h"
#include "support/engine_fixture.h"

namespace ads_test {
namespace {

// Presses the ad demo's buttons through the ImGui overlay and follows a rule from load to play.
// The demo brings its own centre, so the fixture's stays empty and tests run engine frames instead
// of calling Frame. Stored configuration has to be written before the component is created, and
// the overlay has to exist before the frames that draw the buttons.
class ADDemoTest : public AdFixture {
 protected:
  // ImGui sees a click as a change between frames, so hovering, pressing and releasing each get a
  // frame of their own.
  void Click(engine::ImGuiOverlay& imgui, const std::string& key) {
    float x = 0, y = 0;
    ASSERT_TRUE(imgui.FindItem(key, x, y)) << key;
    imgui.Pointer(x, y, false);
    engine.RunFrames(1);
    imgui.Pointer(x, y, true);
    engine.RunFrames(1);
    imgui.Pointer(x, y, false);
    engine.RunFrames(1);
  }
};

TEST_F(ADDemoTest, ARuleButtonLoadsAndThenPlays) {
  data.Write("ADRuleCfg_Android.json", R"({
    "ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}, {"Id": 2, "ADMgrType": 0, "ADId": "admob-banner"}],
    "RuleInfo": [{"Id": 4, "Ads": [1]}, {"Id": 5, "Ads": [2]}]})");
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  engine::ImGuiOverlay imgui(engine.overlay(), 1080, 1920);
  auto* demo = engine.scene().CreateObject("ADDemo")->AddComponent<ADDemo>();
  engine.RunFrames(2);
  ASSERT_EQ(demo->center()->rules.size(), 2u);
  float x4, y4, x5, y5;
  ASSERT_TRUE(imgui.FindItem(ADDemo::ButtonKey(4), x4, y4));
  ASSERT_TRUE(imgui.FindItem(ADDemo::ButtonKey(5), x5, y5));
  EXPECT_NEAR(y5 - y4, 30.0f, 0.5f);

  // The same button loads an idle rule and plays a loaded one, so two clicks make one play request
  // and leave the rule idle again.
  Click(imgui, ADDemo::ButtonKey(4));
  engine.RunFrames(2);
  EXPECT_EQ(demo->state(4), ADDemo::RuleState::Loaded);
  // The text stops before the error part, so it matches any outcome; the state checked above shows
  // that the load succeeded.
  EXPECT_TRUE(log.Contains("OnLoadResult:4|"));

  Click(imgui, ADDemo::ButtonKey(4));
  engine.RunFrames(3);
  EXPECT_EQ(demo->state(4), ADDemo::RuleState::Idle);
  EXPECT_EQ(net.playRequests(kRV1), 1);
  EXPECT_TRUE(log.Contains("OnPlayResult:4|"));
}

TEST_F(ADDemoTest, HiddenItDrawsNothingButKeepsPumping) {
  engine::ImGuiOverlay imgui(engine.overlay(), 1080, 1920);
  auto* demo = engine.scene().CreateObject("ADDemo")->AddComponent<ADDemo>();
  // Cleared before the first frame, so the panel is not drawn even once.
  demo->showPanel = false;
  engine.RunFrames(2);
  float x, y;
  EXPECT_FALSE(imgui.FindItem(ADDemo::ButtonKey(4), x, y));
  EXPECT_TRUE(demo->center()->rules.empty());  // no stored configuration in this data folder
}

}  // namespace
}  // namespace ads_test

// The offline reward screen: shows the amount and pays it once.
#include "ui/screens/ui_offline.h"

#include <gtest/gtest.h>

#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "progression/offline_earnings.h"
#include "progression/user_config.h"
#include "ui/screens/menu_screen_fixture.h"

namespace {

class UIOfflineTest : public skyhull_test::MenuScreenTest {
 protected:
  // Away for `minutes`, at the first offline-reward level (2 gold per 5 minutes).
  UIOffline* OpenAfter(int64_t minutes) {
    const int64_t then = OfflineEarnings::NowTicks() - minutes * OfflineEarnings::kTicksPerMinute;
    engine.prefs().SetString("OfflineTime", std::to_string(then));
    UIOffline* screen = Open<UIOffline>("Game/UI/UIOffline");
    engine.Step();  // its first frame computes the reward
    return screen;
  }
};

TEST_F(UIOfflineTest, ShowsTheRewardAndPaysItOnceOnGetButton) {
  main->UserCfg()->Gold(100);
  UIOffline* screen = OpenAfter(60);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->goldReward, 24);
  EXPECT_EQ(screen->coinTex->text(), "+24");
  engine::Ref<UIOffline> ref(screen);

  // Two presses before the close takes effect, and an unknown name.
  screen->OnButtonClickCallBack("Other", nullptr);
  EXPECT_EQ(main->UserCfg()->Gold(), 100);
  screen->OnButtonClickCallBack("GetButton", nullptr);
  screen->OnButtonClickCallBack("GetButton", nullptr);
  EXPECT_EQ(main->UserCfg()->Gold(), 124);
  engine.Step();
  EXPECT_FALSE(ref);
  // The paid hours are spent, even if the run never quits cleanly.
  EXPECT_EQ(main->OfflineEarnings()->GetOfflineReward(), 0);
}

TEST_F(UIOfflineTest, TheCollectButtonPaysByPointer) {
  main->UserCfg()->Gold(0);
  UIOffline* screen = OpenAfter(14);
  ASSERT_EQ(screen->goldReward, 4);
  Click(screen->gameObject(), "GetButton");
  EXPECT_EQ(main->UserCfg()->Gold(), 4);
  EXPECT_EQ(main->UIMgr()->GetUIByPath("Game/UI/UIOffline"), nullptr);
}

}  // namespace

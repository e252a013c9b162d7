// The revive countdown: the numbers, the revival at its end, and no revival once the match ends.
#include "ui/screens/ui_re_live.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/main_config.h"
#include "ui/screens/match_screens_fixture.h"

namespace {

// Opens the revive screen over a running match whose player has been switched off, and follows the
// countdown to its end or to an early end of the match. The player's active flag tells whether a
// revival happened, and looking the screen up by path tells whether it has closed.
class UIReLiveTest : public skyhull_test::MatchScreensTest {
 protected:
  void SetUp() override {
    MatchScreensTest::SetUp();
    BuildHall();
    ASSERT_NE(StartQuietMatch(), nullptr);
    Player()->gameObject().SetActive(false);  // shot down
    relive = main->UIMgr()->CreateUIByPath<UIReLive>(UIReLive::kPath, true);
    ASSERT_NE(relive, nullptr);
  }
  UIReLive* Open() { return skyhull_test::FindScreen<UIReLive>(UIReLive::kPath); }

  UIReLive* relive = nullptr;
};

TEST_F(UIReLiveTest, CountsDownAndRevivesAtTheEnd) {
  relive->InitTime(3);
  EXPECT_EQ(relive->countText->text(), "3");
  // Each number lasts a second, and the extra tenth allows for the frame on which it changes.
  ASSERT_TRUE(RunUntil([&] { return relive->countText->text() == "2"; }, 1.1));
  ASSERT_TRUE(RunUntil([&] { return relive->countText->text() == "1"; }, 1.1));
  // Reaching "1" is not enough: the revival comes when that last second has run out.
  EXPECT_FALSE(Player()->gameObject().activeSelf());
  ASSERT_TRUE(RunUntil([&] { return Player()->gameObject().activeSelf(); }, 1.1));
  engine.Step();
  EXPECT_EQ(Open(), nullptr);
}

TEST_F(UIReLiveTest, TheRingIsInThePlayersColour) {
  engine.Step();
  const engine::Color light = main->mainCfg()->GetUIColor(User().UserColorIndex()).LightColor;
  ASSERT_NE(relive->ring.Get(), nullptr);
  EXPECT_FLOAT_EQ(relive->ring->color().r, light.r);
  EXPECT_FLOAT_EQ(relive->ring->color().g, light.g);
  EXPECT_FLOAT_EQ(relive->ring->color().b, light.b);
}

TEST_F(UIReLiveTest, MatchEndDuringTheCountdownClosesWithoutRevival) {
  relive->InitTime(3);
  engine.RunFrames(70);
  main->SwitchToGameStatus(SBGameStatus::GameStatus::OverLoading);
  engine.Step();
  EXPECT_EQ(Open(), nullptr);
  // These frames outlast what was left of the three seconds, so a revival still pending after the
  // close would show up here.
  engine.RunFrames(240);
  EXPECT_FALSE(Player()->gameObject().activeSelf());
}

}  // namespace

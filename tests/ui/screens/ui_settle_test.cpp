// The settle screen: place, panels, texts, the difficulty move and the way back to the hall.
#include "ui/screens/ui_settle.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screens/match_screens_fixture.h"

namespace {

// Ends a match in a chosen state and checks the settle screen it leads to. The tests first set the
// level, the fleet, the kills or the bots' scores, because Settle switches the status and the
// result is worked out from what stands at that moment. The panels and texts are then read from
// the screen, and the level, place and kills from the user's record.
class UISettleTest : public skyhull_test::MatchScreensTest {
 protected:
  void SetUp() override {
    MatchScreensTest::SetUp();
    BuildHall();
    ASSERT_NE(StartQuietMatch(), nullptr);
  }
  // Ends the match and waits for the settle screen's first frame.
  UISettle* Settle() {
    main->SwitchToGameStatus(SBGameStatus::GameStatus::OverLoading);
    UISettle* settle = nullptr;
    // The predicate stores the screen it finds, so settle stays null if none opens within three
    // seconds; the callers assert on that.
    RunUntil([&] { return (settle = skyhull_test::FindScreen<UISettle>(UISettle::kPath)) != nullptr; }, 3.0);
    engine.Step();
    return settle;
  }
  void GrowPlayerTo(int32_t n) {
    while (Player()->childAirPlaneCount() < n) Player()->AddSkyhullChild();
  }
  // The bots ahead of the player (the rest keep their 4 planes).
  void BotsAhead(int32_t count) {
    auto& roster = Factory().skyhullPoolList;
    // Index 0 is the player, so the bots start at 1. With a count of 3, three bots at 50 push the
    // player to fourth place, which is place index 3.
    for (int32_t i = 1; i <= count; ++i) roster[static_cast<size_t>(i)]->score = 50;
  }
};

TEST_F(UISettleTest, WinShowsTheVictoryPanelWithKillsPlanesAndGoldAndRaisesTheLevel) {
  User().Level(0);
  // Twelve planes against the bots' four put the player first without touching a score.
  GrowPlayerTo(12);
  Player()->KillNum(3);
  UISettle* settle = Settle();
  ASSERT_NE(settle, nullptr);
  EXPECT_TRUE(settle->vicPanel->activeSelf());
  EXPECT_FALSE(settle->failPanel->activeSelf());
  EXPECT_EQ(settle->animatorState, "Vic");
  EXPECT_EQ(settle->killTex->text(), "Kill 3");
  EXPECT_EQ(settle->rankTex->text(), "Planes 12");
  // The reward is the sum of two table entries: place index 0 for the win, and index 3 for three
  // kills.
  const int32_t gold = User().GoldRwards[0] + User().GoldkillRwards[3];
  EXPECT_EQ(settle->coinTex->text(), "<icon name=0 </>+" + std::to_string(gold));
  EXPECT_EQ(User().Level(), 1);
  EXPECT_EQ(User().CurrentRankIndex(), 0);
  EXPECT_EQ(User().CurrentKillNum(), 3);
}

struct DefeatCase {
  const char* what;
  bool destroyed;
  int32_t levelBefore, levelAfter;
};

class UISettleDefeatTest : public UISettleTest, public ::testing::WithParamInterface<DefeatCase> {};

TEST_P(UISettleDefeatTest, ShowsThePlaceOrThePictureAndMovesTheLevel) {
  const DefeatCase& c = GetParam();
  User().Level(c.levelBefore);
  BotsAhead(3);
  // An inactive player object at the end of the match is what makes the defeat count as destroyed,
  // so it has to be switched off before Settle.
  if (c.destroyed) Player()->gameObject().SetActive(false);
  UISettle* settle = Settle();
  ASSERT_NE(settle, nullptr);
  EXPECT_TRUE(settle->failPanel->activeSelf());
  EXPECT_FALSE(settle->vicPanel->activeSelf());
  EXPECT_EQ(settle->animatorState, "Fail");
  // The two are exclusive: a survivor reads a place, a destroyed player sees the picture instead.
  EXPECT_EQ(settle->FailText->gameObject().activeSelf(), !c.destroyed);
  EXPECT_EQ(settle->FailImage->gameObject().activeSelf(), c.destroyed);
  if (!c.destroyed) {
    EXPECT_EQ(settle->FailText->text(), "You Place 4th");
  }
  EXPECT_EQ(User().Level(), c.levelAfter);
  EXPECT_EQ(User().CurrentRankIndex(), 3);
  // The grey model of the selected skin stands in the defeat panel.
  EXPECT_GT(settle->failModelParent->childCount(), 0u);
}

// Surviving in fourth place keeps level 2, being destroyed lowers 2 to 1, and at level 0 there is
// nothing lower, so it stays 0.
INSTANTIATE_TEST_SUITE_P(Cases, UISettleDefeatTest,
                         ::testing::Values(DefeatCase{"survived in fourth place", false, 2, 2},
                                           DefeatCase{"destroyed", true, 2, 1},
                                           DefeatCase{"destroyed at level 0", true, 0, 0}));

TEST_F(UISettleTest, OrdinalsNameTheTenPlaces) {
  const char* expected[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(UISettle::Ordinal(i), expected[i]);
  // Ordinal takes a place index from 0, so -1 and 10 lie just outside the ten names and give an
  // empty text.
  EXPECT_EQ(UISettle::Ordinal(-1), "");
  EXPECT_EQ(UISettle::Ordinal(10), "");
}

TEST_F(UISettleTest, ResetButtonReturnsToANewHall) {
  ASSERT_NE(Settle(), nullptr);
  Click("ResetBtn");
  EXPECT_EQ(main->GameStatus(), SBGameStatus::GameStatus::Hall);
  // The status is already Hall after the click, but the screens are looked up only after another
  // frame.
  engine.Step();
  EXPECT_EQ(skyhull_test::FindScreen<UISettle>(UISettle::kPath), nullptr);
  EXPECT_NE(skyhull_test::FindScreen<UIHall>(UIHall::kPath), nullptr);
}

}  // namespace

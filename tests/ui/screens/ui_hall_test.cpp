// The hall: the picker buttons by level, the coins and gold payment, the count-up, the colour
// arrows, the start button and the level-up star.
#include "ui/screens/ui_hall.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui/screens/fly_gold.h"
#include "ui/screens/match_screen_templates.h"
#include "ui/screens/match_screens_fixture.h"

namespace {

class UIHallTest : public skyhull_test::MatchScreensTest {
 protected:
  UIHall* Hall() { return skyhull_test::FindScreen<UIHall>(UIHall::kPath); }
};

struct LevelCase {
  int32_t exLevel;
  bool map, skin;
};

class UIHallLevelTest : public UIHallTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UIHallLevelTest, PickerButtonsAppearWithTheExperienceLevel) {
  tables.UserCfg->EXLevel(GetParam().exLevel);
  BuildHall();
  UIHall* hall = Hall();
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->MapButton()->activeSelf(), GetParam().map);
  EXPECT_EQ(hall->SkinButton()->activeSelf(), GetParam().skin);
}

INSTANTIATE_TEST_SUITE_P(Levels, UIHallLevelTest,
                         ::testing::Values(LevelCase{0, false, false}, LevelCase{1, true, false},
                                           LevelCase{2, true, true}));

TEST_F(UIHallTest, UnlocksShowTheBadgeUntilThePickerOpens) {
  tables.UserCfg->EXLevel(2);
  BuildHall();
  UIHall* hall = Hall();
  engine::SceneObject* badge = UIHall::Badge(hall->SkinButton());
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->activeSelf());
  EventDispatchSync::EventDispatch::Dispatch<int32_t>(EventDispatchSync::EventConst::UnLockNewSkin, 3);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(hall->UnlockSkinIndex, 3);
  engine.RunFrames(70);  // the button's fade-in
  Click("BtnSkin");
  EXPECT_FALSE(badge->activeSelf());
}

class UIHallPlaceTest : public UIHallTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(UIHallPlaceTest, CoinsFlyByPlaceAndTheCounterShowsTheGoldWhenTheyLand) {
  const int32_t place = GetParam();
  BuildHall();
  User().CurrentRankIndex(place);
  User().CurrentKillNum(1);
  const int64_t before = User().Gold();
  UIHall* hall = Hall();
  engine.RunFrames(60);  // the counter settles on the stored gold
  const std::string shown = hall->texGold->text();
  hall->PlayGlodAnimation();
  EXPECT_EQ(FlyGold::Ins()->flyingCount(), static_cast<size_t>(15 - place));
  EXPECT_FALSE(hall->canvasGroup->blocksRaycasts());
  // Stored at once (a quit during the flight keeps it); the counter waits for the coins.
  const int64_t paid = before + User().GetRankGold(place, 1);
  EXPECT_EQ(User().Gold(), paid);
  EXPECT_EQ(engine.prefs().GetString("Gold"), std::to_string(paid));
  engine.RunFrames(60);
  EXPECT_EQ(hall->texGold->text(), shown);
  engine.RunFrames(20 + 60);  // past 1.2 s, then the 0.8 s count-up
  EXPECT_EQ(hall->texGold->text(), std::to_string(paid));
  EXPECT_TRUE(hall->canvasGroup->blocksRaycasts());
  // Every coin lands and goes back to the pool.
  ASSERT_TRUE(RunUntil([] { return FlyGold::Ins()->flyingCount() == 0; }, 3.0));
}

// First place sends 15 coins, tenth 6.
INSTANTIATE_TEST_SUITE_P(Places, UIHallPlaceTest, ::testing::Values(0, 9));

TEST_F(UIHallTest, GoldCountsUpFromTheStoredValueNotTheShownOne) {
  BuildHall();
  UIHall* hall = Hall();
  // A fresh install: the counter trails at 0 whatever the profile holds.
  hall->GoldValue(100);
  User().Gold(900);
  engine.RunFrames(24);  // 0.4 s of 0.8
  const int64_t halfway = std::stoll(hall->texGold->text());
  EXPECT_GT(halfway, 100);
  EXPECT_LT(halfway, 900);
  EXPECT_NEAR(static_cast<double>(halfway), 500.0, 40.0);
  engine.RunFrames(30);
  EXPECT_EQ(hall->texGold->text(), "900");
  EXPECT_EQ(hall->GoldValue(), 900);

  // A total equal to the value already shown starts nothing.
  hall->texGold->text("unchanged");
  User().Gold(900);
  engine.RunFrames(10);
  EXPECT_EQ(hall->texGold->text(), "unchanged");
}

TEST_F(UIHallTest, LeftArrowAtColourZeroSelectsNineAndRetints) {
  tables.UserCfg->UserColorIndex(0);
  BuildHall();
  Click("LeftSkin");
  EXPECT_EQ(User().UserColorIndex(), 9);
  EXPECT_EQ(Hall()->lightImag->color(), main->mainCfg()->GetUIColor(9).LightColor);
  Click("RightSkin");
  EXPECT_EQ(User().UserColorIndex(), 0);
}

TEST_F(UIHallTest, TheTuningPanelButtonShowsWhereThePanelIsBuilt) {
  BuildHall();
  engine::SceneObject* button = engine.scene().Find("WG");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->activeSelf());
  Click("WG");
  EXPECT_NE(main->UIMgr()->GetUIByPath("Game/UI/UIWG"), nullptr);
}

// A build without the panel (the browser's) registers no template for it: no dead button.
class UIHallWithoutPanelTest : public UIHallTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    RegisterMatchScreenTemplates(engine.assets());
  }
};

TEST_F(UIHallWithoutPanelTest, HidesTheTuningPanelButton) {
  BuildHall();
  ASSERT_NE(Hall(), nullptr);
  int32_t found = 0;
  for (const auto& ref : Hall()->M_Buttons)
    if (engine::Button* b = ref.Get(); b != nullptr && b->gameObject().name() == "WG") {
      ++found;
      EXPECT_FALSE(b->gameObject().activeSelf());
    }
  EXPECT_EQ(found, 1);
}

TEST_F(UIHallTest, StartButtonBeginsTheMatchAndTheHallFadesAway) {
  BuildHall();
  Click("StartBtn");
  EXPECT_EQ(main->GameStatus(), SBGameStatus::GameStatus::Guid);
  ASSERT_TRUE(RunUntil([&] { return Hall() == nullptr; }, 1.0));
}

TEST_F(UIHallTest, ShowsTheProfileAndStoresANewName) {
  tables.UserCfg->UserName("Pilot");
  BuildHall();
  UIHall* hall = Hall();
  EXPECT_EQ(hall->uerNameIput->text(), "Pilot");
  EXPECT_EQ(hall->textXP->text(), std::to_string(User().EX()) + "/" + std::to_string(User().GetNextLevelEX()) + "xp");
  EXPECT_EQ(hall->bestRecordTex->text(), "Best record : 0");
  hall->uerNameIput->text("Maverick");
  EXPECT_EQ(User().UserName(), "Maverick");
}

class UIHallStarTest : public UIHallTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UIHallStarTest, StarPulsesOnlyOnALevelUp) {
  const bool levelUp = GetParam();
  BuildHall();
  // From no experience, first place earns a level and tenth does not (the shipped table).
  User().EX(0);
  User().CurrentRankIndex(levelUp ? 0 : 9);
  User().CurrentKillNum(0);
  ASSERT_EQ(User().EXRwards[static_cast<size_t>(User().CurrentRankIndex())] >= User().GetNextLevelEX(), levelUp);
  UIHall* hall = Hall();
  hall->PlayEXAnimation();
  engine.RunFrames(30);
  const float scale = hall->imgStar->transform().localScale().x;
  if (levelUp)
    EXPECT_GT(scale, 1.2f);
  else
    EXPECT_FLOAT_EQ(scale, 1.0f);
  engine.RunFrames(60);
  EXPECT_FLOAT_EQ(hall->imgXP->fillAmount(),
                  static_cast<float>(User().EX()) / static_cast<float>(User().GetNextLevelEX()));
}

INSTANTIATE_TEST_SUITE_P(LevelUp, UIHallStarTest, ::testing::Bool());

}  // namespace

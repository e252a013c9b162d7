// HeadlessScreens: the screens' timings without UI: the guide starts the match 2 s after it
// opens, the settle ranks as the settle screen does, and the hall's experience payment reports
// a level gained.
#include "game/flow/headless_screens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/ic_mgr.h"
#include "analytics/recording_back_end.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/match_fixture.h"
#include "game/ships/skyhull_player.h"
#include "progression/user_config.h"

namespace {

using Status = SBGameStatus::GameStatus;

class HeadlessScreensTest : public skyhull_test::MatchTest {
 protected:
  // Nothing is pressed on its own: the test switches where a person would.
  HeadlessScreens& BuildStill() {
    HeadlessScreens::Options options;
    options.hallSeconds = -1.0f;
    options.settleSeconds = -1.0f;
    auto screens = std::make_unique<HeadlessScreens>(options);
    HeadlessScreens* raw = screens.get();
    Build(std::move(screens));
    return *raw;
  }
};

TEST_F(HeadlessScreensTest, TheGuideStartsTheMatchTwoSecondsAfterItOpens) {
  BuildStill();
  main->SwitchToGameStatus(Status::Guid);
  RunSeconds(HeadlessScreens::kGuideSeconds - 0.1);
  EXPECT_EQ(main->GameStatus(), Status::Guid);
  RunSeconds(0.2);
  EXPECT_EQ(main->GameStatus(), Status::Play);
}

TEST_F(HeadlessScreensTest, TheSettleRanksByScoreAsTheSettleScreenDoes) {
  HeadlessScreens& screens = BuildStill();
  main->SwitchToGameStatus(Status::Play);
  engine.Step();
  SkyhullPlayer* player = main->GameLogic()->Player.Get();
  ASSERT_NE(player, nullptr);
  auto& roster = main->GameLogic()->FactoryMgr->skyhullPoolList;
  ASSERT_GT(roster.size(), 3u);
  // The largest fleet, but two bots score more: the place is third, not first.
  while (player->childAirPlaneCount() < 40) player->AddSkyhullChild();
  roster[1]->score = 100000;
  roster[3]->score = 100000;
  main->SwitchToGameStatus(Status::OverLoading);
  RunSeconds(3.0);
  ASSERT_EQ(screens.matchesSettled(), 1);
  EXPECT_EQ(screens.lastResult().place, 2);
  EXPECT_EQ(tables.UserCfg->CurrentRankIndex(), 2);
  EXPECT_EQ(screens.lastResult().playerChildren, player->childAirPlaneCount());
}

TEST_F(HeadlessScreensTest, TheExperiencePaymentReportsALevelGained) {
  HeadlessScreens& screens = BuildStill();
  auto* recorder = static_cast<InformationCollection::RecordingBackEnd*>(main->ICMgr()->AddBackEnd(
      std::make_unique<InformationCollection::RecordingBackEnd>(InformationCollection::IcSdkEnum::VOR)));
  UserConfig& user = *tables.UserCfg;
  user.CurrentRankIndex(9);  // tenth place pays less experience than a level needs
  user.CurrentKillNum(0);
  for (bool nearTheNextLevel : {false, true}) {
    recorder->Clear();
    user.EX(nearTheNextLevel ? user.GetNextLevelEX() - 1 : 0);
    const int32_t before = user.EXLevel();
    screens.HallPlayEXAnimation();
    const std::vector<std::string> keys = recorder->EventKeys();
    const auto levelUps = std::count(keys.begin(), keys.end(), "event_levelup");
    EXPECT_EQ(levelUps, user.EXLevel() - before) << nearTheNextLevel;
    EXPECT_EQ(levelUps, nearTheNextLevel ? 1 : 0);
  }
}

}  // namespace

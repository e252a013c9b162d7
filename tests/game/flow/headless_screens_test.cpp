// HeadlessScreens: the screens' timings without UI: the guide starts the match 2 s after it
// opens, and the hall's experience payment reports a level gained.
#include "game/flow/headless_screens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/ic_mgr.h"
#include "analytics/recording_back_end.h"
#include "game/flow/match_fixture.h"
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
  EXPECT_EQ(main->GameStatus, Status::Guid);
  RunSeconds(0.2);
  EXPECT_EQ(main->GameStatus, Status::Play);
}

TEST_F(HeadlessScreensTest, TheExperiencePaymentReportsALevelGained) {
  HeadlessScreens& screens = BuildStill();
  auto* recorder = static_cast<InformationCollection::RecordingBackEnd*>(main->ICMgr->AddBackEnd(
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

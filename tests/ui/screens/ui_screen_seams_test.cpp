// UIScreenSeams: the status flow on the real screens, headless. The message screens open at
// start, the hall opens with the first frame, and whole matches played by pressing the
// screens' buttons are paid by the real hall.
#include "ui/screens/ui_screen_seams.h"

#include <gtest/gtest.h>

#include "game/flow/headless_match.h"
#include "game/flow/match_fixture.h"
#include "progression/user_config.h"
#include "ui/framework/ui_mgr.h"
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_radar.h"
#include "ui/screens/ui_simple_msg.h"

namespace {

using Status = SBGameStatus::GameStatus;

class UIScreenSeamsTest : public skyhull_test::MatchTest {};

TEST_F(UIScreenSeamsTest, OpensBothMessageScreensAndTheHall) {
  GameMain& gm = Build(CreateUIScreenSeams(engine.assets()));
  ASSERT_NE(gm.UISimpleMsg(), nullptr);
  ASSERT_NE(gm.UISimpleMsgPlanes(), nullptr);
  EXPECT_NE(gm.UISimpleMsg(), gm.UISimpleMsgPlanes());
  EXPECT_NE(dynamic_cast<UIHall*>(gm.UIMgr()->GetUIByPath("Game/UI/UIHall")), nullptr);
  EXPECT_EQ(gm.GameStatus(), Status::Hall);
}

TEST(UIScreenSeams, HeadlessMatchesThroughTheRealScreensArePaidByTheHall) {
  HeadlessRunOptions options;
  options.engine = skyhull_test::SeededOptions(21);
  options.matches = 2;
  options.makeScreens = [] { return CreateUIScreenSeams(engine::Engine::Get().assets()); };
  std::vector<int64_t> earned;
  options.onMatch = [&earned](const MatchReport& r) {
    earned.push_back(GameMain::Ins()->UserCfg()->GetRankGold(r.place - 1, r.kills));
  };
  // The bots' edge markers are only drawn: a headless run places none.
  int64_t frames = 0;
  size_t markers = 0;
  options.onProgress = [&frames, &markers](double) {
    if (++frames % 200 == 0) markers += engine::Engine::Get().scene().FindObjectsOfType<UIRadar>(true).size();
  };
  HeadlessRunResult run = RunHeadlessMatches(options);
  ASSERT_EQ(run.exitCode, 0) << run.frames << " frames";
  ASSERT_EQ(run.reports.size(), 2u);
  EXPECT_EQ(markers, 0u);
  // A fresh profile: the gold after each payment is what the places and kills earned.
  EXPECT_EQ(run.reports[0].gold, earned[0]);
  EXPECT_EQ(run.reports[1].gold, earned[0] + earned[1]);
  EXPECT_GT(run.reports[0].ex + run.reports[0].exLevel, 0);
  for (const MatchReport& r : run.reports) {
    EXPECT_GE(r.place, 1);
    EXPECT_LE(r.place, 10);
    EXPECT_GT(r.seconds, 0.0);
    EXPECT_LE(r.seconds, 92.0);  // 90 ticks, each at the first frame past its second
    EXPECT_TRUE(r.ended == "destroyed" || r.ended == "last-standing" || r.ended == "time") << r.ended;
  }
  EXPECT_EQ(run.reports[1].match, 2);
}

}  // namespace

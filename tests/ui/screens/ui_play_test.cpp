// The play screen: the 90-second clock and its messages, the ranking rows, the fleet
// milestones, the counters and the kill feed.
#include "ui/screens/ui_play.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "ui/screens/match_screens_fixture.h"
#include "ui/screens/ui_kill_info.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {

// Plays a quiet match in the real engine and compares the play screen with the state and events
// behind it. SetUp builds the hall and starts the match, so a test body begins with a live screen
// in play. From there a test either runs frames until the clock has ticked far enough, or changes
// scores and fleets or dispatches UI events by hand, and then reads texts, colours and active
// flags. The clock only runs down, so RunToTick calls within a test go in ascending order.
class UIPlayTest : public skyhull_test::MatchScreensTest {
 protected:
  void SetUp() override {
    MatchScreensTest::SetUp();
    BuildHall();
    play = StartQuietMatch();
    ASSERT_NE(play, nullptr);
  }
  // Runs until the clock has ticked `ticks` times since the start.
  void RunToTick(int32_t ticks) {
    // countTime holds the seconds left, so 30 ticks mean 90 - 30 = 60 or less. The two extra
    // seconds are slack for ticks that land a little late. A failed assertion here leaves only
    // this helper, and the test body carries on.
    ASSERT_TRUE(RunUntil([&] { return play->countTime() <= UIPlay::kMatchSeconds - ticks; }, ticks + 2.0));
  }
  // Joins the newest text under both keys, so one comparison with an empty string shows that
  // neither warning has appeared.
  std::string ClockMessage() const {
    return main->UISimpleMsg()->NewestText("60s") + main->UISimpleMsg()->NewestText("30s");
  }
  // Scores written straight into the roster reach the rows through this event; the tests read the
  // rows right after it without stepping a frame.
  void Rank() { EventDispatch::Dispatch<std::any>(EventConst::UpdateUIRank, std::any(int32_t{0})); }

  UIPlay* play = nullptr;
};

TEST_F(UIPlayTest, ClockWarnsAtSixtyAndThirtyCountsDownFromFifteenAndEndsAtNinety) {
  ASSERT_TRUE(main->UISimpleMsg());
  // Tick 29 leaves 61 seconds, one short of the first warning; tick 30 leaves 60 and brings it.
  RunToTick(29);
  EXPECT_EQ(ClockMessage(), "");
  RunToTick(30);
  EXPECT_EQ(main->UISimpleMsg()->NewestText("60s"), "60s");
  RunToTick(60);
  EXPECT_EQ(main->UISimpleMsg()->NewestText("30s"), "30s");

  // Tick 74 leaves 16 seconds and the big number is still blank; tick 75 leaves 15, the first
  // number shown.
  RunToTick(74);
  EXPECT_EQ(play->countTex->text(), "");
  RunToTick(75);
  EXPECT_EQ(play->countTex->text(), "15");
  RunToTick(89);
  EXPECT_EQ(play->countTex->text(), "1");
  EXPECT_EQ(main->GameStatus(), SBGameStatus::GameStatus::Play);

  RunToTick(90);
  EXPECT_EQ(main->GameStatus(), SBGameStatus::GameStatus::OverLoading);
  EXPECT_FALSE(play->running());
  EXPECT_FALSE(play->countTex->gameObject().activeSelf());
  // Stopped: the clock no longer moves.
  engine.RunFrames(120);
  // The count rests at exactly 0: a clock still ticking through these frames would have gone on
  // past it.
  EXPECT_EQ(play->countTime(), 0);
}

TEST_F(UIPlayTest, ClockCountsMatchTimeAndShrinksTheArenaAfterTheDelay) {
  MainConfig& cfg = *main->mainCfg();
  const float start = cfg.currentRadius;
  const int32_t delay = cfg.ReduceRadiusTime;
  // At the delay itself the radius must still be the starting one; the shrinking shows only in the
  // ticks after it, hence the second run to delay + 2.
  RunToTick(delay);
  EXPECT_EQ(cfg.currentTime, delay);
  EXPECT_FLOAT_EQ(cfg.currentRadius, start);
  RunToTick(delay + 2);
  EXPECT_LT(cfg.currentRadius, start);
  // The ground's z scale must equal the radius, or the arena drawn would differ from the one the
  // match uses.
  EXPECT_FLOAT_EQ(main->GameLogic()->GroundObj->transform().localScale().z, cfg.currentRadius);
}

TEST_F(UIPlayTest, RankingOrdersByScoreKeepsTiesInCreationOrderAndShowsThePlayerRowBelowTheTop) {
  auto& roster = Factory().skyhullPoolList;
  // With more ships than rows, a player whom every bot outscores is certain to fall outside the
  // top rows and need the extra one.
  ASSERT_GT(roster.size(), play->rankItems.size());
  // Every bot outscores the player; bots 1 and 2 tie, and keep their spawn order.
  for (size_t i = 1; i < roster.size(); ++i) roster[i]->score = 100 - static_cast<int32_t>(i);
  // Bot 1 has 100 - 1 = 99 and bot 2 had 98, now raised to 99, while bot 3 stays at 97. The tie is
  // therefore for first place, and only the order of the roster can settle it.
  roster[2]->score = roster[1]->score;
  Player()->score = 3;
  Rank();
  const std::string first = std::to_string(roster[1]->score) + "  " + roster[1]->UserName();
  const std::string second = std::to_string(roster[2]->score) + "  " + roster[2]->UserName();
  EXPECT_EQ(play->rankItems[0].text->text(), first);
  EXPECT_EQ(play->rankItems[1].text->text(), second);
  // A tie still gives one champion: the ship in the first row, not every ship with the top score.
  EXPECT_TRUE(roster[1]->isChampion());
  EXPECT_FALSE(roster[2]->isChampion());
  EXPECT_TRUE(play->isShowPlayer);
  EXPECT_TRUE(play->playerRankItem.text->gameObject().activeSelf());
  EXPECT_EQ(play->playerRankItem.text->text(), "3  " + Player()->UserName());

  // Every row reads white on a dark plate, its fleet's colour kept as the marker disc.
  EXPECT_EQ(play->rankItems[0].text->color(), engine::Color::white());
  EXPECT_EQ(play->rankItems[0].headimg->color(), roster[1]->uIColor.LightColor);

  // Leading, the player is in the top rows (white text on a plate of their darker colour) and
  // the extra row goes.
  const engine::Color otherPlate = play->rankItems[1].bg->color();
  // 500 beats the bots' best of 99, so the player moves from the extra row to the first.
  Player()->score = 500;
  Rank();
  EXPECT_EQ(play->rankItems[0].text->text(), "500  " + Player()->UserName());
  EXPECT_EQ(play->rankItems[0].text->color(), engine::Color::white());
  EXPECT_EQ(play->rankItems[0].headimg->color(), Player()->uIColor.LightColor);
  EXPECT_GT(play->rankItems[0].bg->color().a, 0.9f);
  // otherPlate was read from a row held by a bot, so this tells the player's own plate from a
  // bot's.
  EXPECT_NE(play->rankItems[0].bg->color(), otherPlate);
  EXPECT_FALSE(play->playerRankItem.text->gameObject().activeSelf());
}

TEST_F(UIPlayTest, FleetMessageShowsAtEachTwentyOnce) {
  SkyhullPlayer& player = *Player();
  ::UISimpleMsg& planes = *main->UISimpleMsgPlanes();
  // Only adds ships, so a fleet already at n or above is left as it is. The step afterwards gives
  // the screen a frame in which to notice the new size.
  auto growTo = [&](int32_t n) {
    while (player.childAirPlaneCount() < n) player.AddSkyhullChild();
    engine.Step();
  };
  growTo(19);
  EXPECT_EQ(planes.ShownCount(::UISimpleMsg::kSkyhullChildKey), 0);
  growTo(20);
  EXPECT_EQ(planes.NewestText(::UISimpleMsg::kSkyhullChildKey), "20");
  growTo(40);
  EXPECT_EQ(planes.NewestText(::UISimpleMsg::kSkyhullChildKey), "40");
  // The message for 40 has to be gone first; otherwise the count of 0 checked below could not tell
  // a repeated message from the old one.
  ASSERT_TRUE(RunUntil([&] { return planes.ShownCount(::UISimpleMsg::kSkyhullChildKey) == 0; }, 5.0));

  // Drops the fleet to 39, so that growing to 40 crosses the same milestone a second time. That
  // must stay silent, while 60, not reached before, still brings its message.
  player.RemoveSkyhullChild(player.skyhullChildrenList.back().Get());
  engine.Step();
  growTo(40);
  EXPECT_EQ(planes.ShownCount(::UISimpleMsg::kSkyhullChildKey), 0);
  growTo(60);
  EXPECT_EQ(planes.NewestText(::UISimpleMsg::kSkyhullChildKey), "60");
}

TEST_F(UIPlayTest, CountersShowShipsLeftAndKills) {
  EXPECT_EQ(play->leftTex->text(), "10 Left");
  EXPECT_EQ(play->killNumTex->text(), "Kill:0");
  // The payload of 0 is not the number shown: one event takes one ship off the count, 10 to 9,
  // though no ship was removed here.
  EventDispatch::Dispatch<std::any>(EventConst::UpdateKillLeft, std::any(int32_t{0}));
  EXPECT_EQ(play->leftTex->text(), "9 Left");
  EventDispatch::Dispatch<std::any>(EventConst::UpdatePlayerKillUI, std::any(int32_t{0}));
  EventDispatch::Dispatch<std::any>(EventConst::UpdatePlayerKillUI, std::any(int32_t{0}));
  EXPECT_EQ(play->killNumTex->text(), "Kill:2");
}

TEST_F(UIPlayTest, KillsReachTheFeedOneBannerEveryTwoSeconds) {
  // Both kills are sent before any frame runs, so the second has to wait in the queue while the
  // first banner is up.
  EventDispatch::Dispatch<KillInfo>(EventConst::UpdateKillInfo,
                                    KillInfo("Ace", "Bob", engine::Color::red(), engine::Color::blue()));
  EventDispatch::Dispatch<KillInfo>(EventConst::UpdateKillInfo,
                                    KillInfo("Cid", "Dan", engine::Color::green(), engine::Color::white()));
  UIKillInfo& banner = *play->uIKillInfo;
  ASSERT_TRUE(RunUntil([&] { return banner.gameObject().activeSelf(); }, 2.5));
  // Each name is wrapped in its own ship's colour as six hex digits, red giving #FF0000 and blue
  // #0000FF, with the killer on the left.
  EXPECT_EQ(banner.infoText->text(), "<color=#FF0000>Ace</color> <icon name=0 </> <color=#0000FF>Bob</color>");
  // Up for the unfold, the stay and the fold (2 s), then the next one.
  ASSERT_TRUE(RunUntil([&] { return banner.infoText->text().find("Cid") != std::string::npos; }, 2.5));
  EXPECT_TRUE(play->killInfosQueues.empty());
}

TEST_F(UIPlayTest, PreCloseStopsTheClock) {
  // One tick first proves that the clock was running, so its standing still afterwards is the work
  // of PreClose.
  RunToTick(1);
  play->PreClose();
  const int32_t left = play->countTime();
  engine.RunFrames(180);
  EXPECT_EQ(play->countTime(), left);
}

}  // namespace

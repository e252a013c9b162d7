// GameMain: the status machine's broadcasts and steps, the haptic throttle, the unlock walks,
// template instantiation and the render-size rule.
#include "game/flow/game_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/core/scene.h"
#include "engine/platform/haptics.h"
#include "engine/render/camera.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/data/map_config.h"
#include "game/flow/scene_reflection.h"
#include "game/data/skyhull_config.h"
#include "game/ships/skyhull_player.h"
#include "progression/offline_earnings.h"
#include "progression/user_config.h"
#include "services/audio/audio_mgr.h"
#include "services/net/net_mgr.h"
#include "ui/framework/ui_mgr.h"
#include "game/flow/match_fixture.h"

namespace {

using Status = SBGameStatus::GameStatus;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

// Drives a whole GameMain through its statuses and judges it by two records kept while it runs:
// `calls`, the requests made of the screens as text in order, and `broadcasts`, the statuses
// raised. Build() makes the scene and enters the first hall, so it has to come before a status
// switch; tests then clear the records when only a later step matters.
class GameMainTest : public skyhull_test::MatchTest {
 protected:
  // Matches a whole entry, prefix included, and says nothing of order or of how often it was made.
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  size_t LogicCount() { return engine.scene().FindObjectsOfType<GameLogic>(true).size(); }
  // Hall -> Guid -> Play -> OverLoading, as the screens would raise them.
  void PlayThrough() {
    // Needs Build() first, since `main` is the scene's GameMain. It stops short of the settle
    // screen, which opens about 2 s into OverLoading, so callers that go on to Over run 2.5 s
    // more.
    main->SwitchToGameStatus(Status::Guid);
    main->SwitchToGameStatus(Status::Play);
    RunSeconds(1.0);
    main->SwitchToGameStatus(Status::OverLoading);
  }
};

TEST_F(GameMainTest, FirstFrameEntersTheHallWithAWorld) {
  GameMain& gm = Build();
  EXPECT_EQ(GameMain::Ins(), &gm);
  EXPECT_EQ(gm.GameStatus(), Status::Hall);
  EXPECT_EQ(broadcasts, std::vector<Status>{Status::Hall});
  // The whole list is compared, so the first hall is also shown to make no payment calls ("Glod",
  // "EX") and no offline offer.
  EXPECT_EQ(calls, (std::vector<std::string>{"open:Game/UI/UISimpleMsg", "open:Game/UI/UISimpleMsgPlanes",
                                             "open:Game/UI/UIHall", "SetEX"}));
  GameLogic* logic = gm.GameLogic();
  ASSERT_NE(logic, nullptr);
  EXPECT_NE(logic->Player.Get(), nullptr);
  EXPECT_NE(logic->GroundObj.Get(), nullptr);
  EXPECT_NE(logic->CrownObj.Get(), nullptr);
  EXPECT_EQ(logic->gameObject().parent(), engine.scene().Find("GameScene"));
  EXPECT_FLOAT_EQ(gm.SceneReflection()->Get<engine::Camera>("MCam")->fieldOfView(), 50.0f);
  EXPECT_FLOAT_EQ(tables.mainCfg->currentRadius, tables.mainCfg->StartRadius);
}

TEST_F(GameMainTest, CreatesTheRunsManagersUnderTheUIRoot) {
  GameMain& gm = Build();
  ASSERT_NE(gm.UIMgr(), nullptr);
  EXPECT_NE(gm.UIMgr()->GetUIParent(OrvBasic::UI::UIType::TopUI), nullptr);
  ASSERT_NE(gm.NetMgr(), nullptr);
  EXPECT_TRUE(gm.NetMgr()->url().empty());  // the game plays offline
  ASSERT_NE(gm.AudioMgr(), nullptr);
  EXPECT_FALSE(gm.AudioMgr()->audio().audible());  // headless: no sound thread
  EXPECT_NE(gm.ICMgr(), nullptr);
  EXPECT_NE(gm.StatisticsManager(), nullptr);
  EXPECT_NE(gm.OfflineEarnings(), nullptr);
  // Without real screens the two message screens were asked for and none exists.
  EXPECT_EQ(gm.UISimpleMsg(), nullptr);
}

TEST_F(GameMainTest, TheFirstHallOfARunOffersTheOfflineRewardOnce) {
  {
    // The time is stored an hour back before Build(), because the first hall, which makes the
    // offer, is entered there. The scope ends this object before the game makes its own.
    OfflineEarnings earlier;
    earlier.SetOfflineTime(std::chrono::system_clock::now() - std::chrono::minutes(60));
  }
  GameMain& gm = Build();
  // With no reward due there would be nothing to offer, and the checks below would mean nothing.
  ASSERT_GT(gm.OfflineEarnings()->GetOfflineReward(), 0);
  EXPECT_EQ(calls.back(), "open:Game/UI/UIOffline");
  PlayThrough();
  RunSeconds(2.5);
  // Drops the first hall's offer from the record, so that the last check sees the second hall
  // alone.
  calls.clear();
  gm.SwitchToGameStatus(Status::Over);
  EXPECT_FALSE(Called("open:Game/UI/UIOffline"));
}

TEST_F(GameMainTest, SwitchingToTheCurrentStatusRaisesNothing) {
  GameMain& gm = Build();
  // A copy, since `calls` itself would grow with whatever the switch requested.
  const auto before = calls;
  engine::Ref<GameLogic> logic = gm.GameLogic();
  gm.SwitchToGameStatus(Status::Hall);
  EXPECT_EQ(broadcasts.size(), 1u);
  EXPECT_EQ(calls, before);
  // The same logic object means that the world was not rebuilt either.
  EXPECT_EQ(gm.GameLogic(), logic);
}

TEST_F(GameMainTest, LoadingOnlyBroadcasts) {
  GameMain& gm = Build();
  const auto before = calls;
  gm.SwitchToGameStatus(Status::Loading);
  EXPECT_EQ(broadcasts.back(), Status::Loading);
  EXPECT_EQ(calls, before);
}

TEST_F(GameMainTest, PlayMakesNineBotsAndAnAlivePlayer) {
  GameMain& gm = Build();
  // The hall has already made the player's ship, so the check on its name below shows that a name
  // chosen in the hall still reaches the match.
  tables.UserCfg->UserName("Ace");
  const int32_t starts = tables.UserCfg->GameStartNum();
  gm.SwitchToGameStatus(Status::Guid);
  EXPECT_TRUE(Called("open:Game/UI/UIGuid"));
  gm.SwitchToGameStatus(Status::Play);
  EXPECT_TRUE(Called("open:Game/UI/UIPlay"));
  GameLogic* logic = gm.GameLogic();
  ASSERT_NE(logic, nullptr);
  // Nine bots and the player.
  EXPECT_EQ(logic->FactoryMgr->skyhullPoolList.size(), 10u);
  SkyhullPlayer* player = logic->Player.Get();
  EXPECT_EQ(player->status, SkyhullStatus::Alive);
  EXPECT_EQ(player->UserName(), "Ace");
  EXPECT_EQ(tables.UserCfg->GameStartNum(), starts + 1);
}

TEST_F(GameMainTest, OverLoadingZoomsThenOpensTheSettleScreen) {
  GameMain& gm = Build();
  PlayThrough();
  EXPECT_TRUE(Called("PreClose"));
  // The ship lets go of the camera as soon as OverLoading starts, before the zoom is over.
  EXPECT_EQ(gm.GameLogic()->Player->m_Camera.Get(), nullptr);
  // The two runs bracket the 2 s mark: at 1.9 s the settle screen must not be open yet, at 2.1 s
  // it must be.
  RunSeconds(1.9);
  EXPECT_FALSE(Called("open:Game/UI/UISettle"));
  RunSeconds(0.2);
  EXPECT_TRUE(Called("open:Game/UI/UISettle"));
  // The zoom narrows the view from the hall's 50 degrees to 30.
  EXPECT_FLOAT_EQ(gm.SceneReflection()->Get<engine::Camera>("MCam")->fieldOfView(), 30.0f);
}

TEST_F(GameMainTest, OverLoadingCancelsAPendingRevival) {
  GameMain& gm = Build();
  gm.SwitchToGameStatus(Status::Guid);
  gm.SwitchToGameStatus(Status::Play);
  GameLogic* logic = gm.GameLogic();
  SkyhullPlayer* player = logic->Player.Get();
  player->gameObject().SetActive(false);  // as a destroyed ship is
  // The revival is due 3 s from here. One second passes before OverLoading and three after it, 4 s
  // in all, so a revival that was still pending would have switched the ship on again.
  logic->ReCreatPlayer(3.0f);
  RunSeconds(1.0);
  gm.SwitchToGameStatus(Status::OverLoading);
  RunSeconds(3.0);
  EXPECT_FALSE(player->gameObject().activeSelf());
}

TEST_F(GameMainTest, OverBroadcastsOverThenHallAndBuildsOneNewWorld) {
  GameMain& gm = Build();
  PlayThrough();
  RunSeconds(2.5);
  // A Ref rather than a plain pointer: it reads as null once its object is destroyed, which is
  // checked after the step below.
  engine::Ref<GameLogic> old = gm.GameLogic();
  broadcasts.clear();
  calls.clear();
  gm.SwitchToGameStatus(Status::Over);
  // One switch to Over raises both statuses and ends in the hall; the caller never asks for Hall
  // itself.
  EXPECT_EQ(broadcasts, (std::vector<Status>{Status::Over, Status::Hall}));
  EXPECT_EQ(gm.GameStatus(), Status::Hall);
  EXPECT_NE(gm.GameLogic(), old);
  EXPECT_TRUE(gm.isFirst());
  EXPECT_EQ(calls[0], "close:Game/UI/UIPlay");
  EXPECT_EQ(calls[1], "close:Game/UI/UIHall");
  // The old world has to be gone only after a step, so the objects are counted after it and not
  // right after the switch.
  engine.Step();
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_EQ(LogicCount(), 1u);
  EXPECT_EQ(gm.GameLogic()->FactoryMgr->skyhullPoolList.size(), 1u);  // the player only, until Play
}

TEST_F(GameMainTest, LaterHallsPayTheMatchAndRunBothUnlockWalks) {
  GameMain& gm = Build();
  EXPECT_TRUE(Called("SetEX"));
  EXPECT_FALSE(Called("Glod"));
  PlayThrough();
  RunSeconds(2.5);
  // Experience level 1 reaches map 1 (row 0 of each table unlocks first, silently).
  tables.UserCfg->EXLevel(1);
  std::vector<int32_t> maps;
  EventDispatch::RegisterReceiver<int32_t>(EventConst::UnLockNewMap,
                                           EventDispatchSync::Action<int32_t>([&](int32_t i) { maps.push_back(i); }));
  calls.clear();
  gm.SwitchToGameStatus(Status::Over);
  // Only what follows the hall's opening is compared, since the closing of the old screens comes
  // before it. A later hall asks for "Glod" and "EX" where the first one asked for "SetEX".
  auto hallStart = std::find(calls.begin(), calls.end(), "open:Game/UI/UIHall");
  ASSERT_NE(hallStart, calls.end());
  EXPECT_EQ(std::vector<std::string>(hallStart + 1, calls.end()), (std::vector<std::string>{"Glod", "EX"}));
  EXPECT_TRUE(tables.mapConfig->MapStructs[0].isUnLock());
  EXPECT_FALSE(tables.mapConfig->MapStructs[1].isUnLock());  // one per call
  EXPECT_TRUE(maps.empty());
  // The hall's own walk spent its one unlock on row 0, without an event. This second walk finds
  // row 1 within reach of level 1 and announces it.
  gm.UpdateMapUnlock();
  EXPECT_TRUE(tables.mapConfig->MapStructs[1].isUnLock());
  EXPECT_EQ(maps, std::vector<int32_t>{1});
}

TEST_F(GameMainTest, UnlockWalkTakesTheFirstLockedReachableRowOnly) {
  GameMain& gm = Build();
  auto& rows = tables.SkyhullCfg->SkyhullConfigStructs;
  ASSERT_GE(rows.size(), 3u);
  // Row 0 is open to anyone, while rows 1 and 2 share level 2, so reaching that level makes two
  // rows due at once and shows that each still takes a call of its own.
  rows[0].airSkinCfg.UnlockLevel = 0;
  rows[1].airSkinCfg.UnlockLevel = 2;
  rows[2].airSkinCfg.UnlockLevel = 2;
  std::vector<int32_t> skins;
  EventDispatch::RegisterReceiver<int32_t>(EventConst::UnLockNewSkin,
                                           EventDispatchSync::Action<int32_t>([&](int32_t i) { skins.push_back(i); }));
  tables.UserCfg->EXLevel(1);
  gm.UpdateSkinUnlock();  // row 0: silent
  EXPECT_TRUE(rows[0].airSkinCfg.isUnLock());
  EXPECT_FALSE(rows[1].airSkinCfg.isUnLock());
  EXPECT_TRUE(skins.empty());
  gm.UpdateSkinUnlock();  // nothing else within reach of level 1
  EXPECT_FALSE(rows[1].airSkinCfg.isUnLock());
  tables.UserCfg->EXLevel(2);
  // At level 2 the first call takes row 1 and the second row 2, hence the events 1 and 2 in that
  // order.
  gm.UpdateSkinUnlock();
  gm.UpdateSkinUnlock();
  EXPECT_EQ(skins, (std::vector<int32_t>{1, 2}));
}

TEST_F(GameMainTest, HapticPulsesAtMostOncePerFiftyMilliseconds) {
  GameMain& gm = Build();
  struct Case {
    double gap;
    int32_t pulses;
  };
  for (Case c : {Case{0.03, 1}, Case{0.06, 2}}) {
    // Lets the 50 ms window of the previous case's last pulse run out, so that the first Haptic()
    // below counts.
    RunSeconds(0.5);
    const int32_t before = engine.haptics().impactCount();
    gm.Haptic();
    // One frame of exactly the gap: after 0.03 s the second call falls inside the window and is
    // dropped, after 0.06 s it pulses again.
    engine.Step(c.gap);
    gm.Haptic();
    EXPECT_EQ(engine.haptics().impactCount() - before, c.pulses) << c.gap;
  }
}

TEST_F(GameMainTest, AutoResolutionShrinksOnlyWideScreens) {
  GameMain& gm = Build();
  engine.SetScreenSize(1920, 1080);
  gm.AutoResolution();
  EXPECT_FLOAT_EQ(gm.ScreenSclaeRate(), 1.0f);
  EXPECT_EQ(gm.renderWidth(), 1920);
  // The width decides, not the shape: this screen is taller than it is wide, yet its 2160 pixels
  // bring the rate down to 0.8, giving 1728 by 3072.
  engine.SetScreenSize(2160, 3840);
  gm.AutoResolution();
  EXPECT_FLOAT_EQ(gm.ScreenSclaeRate(), 0.8f);
  EXPECT_EQ(gm.renderWidth(), 1728);
  EXPECT_EQ(gm.renderHeight(), static_cast<int32_t>(0.8f * 3840.0f));
}

TEST_F(GameMainTest, CreateObjectPathVariants) {
  GameMain& gm = Build();
  skyhull_test::LogCapture log;
  EXPECT_EQ(gm.CreateObjectPath("Game/NoSuchThing"), nullptr);
  engine::SceneObject* parent = engine.scene().CreateObject("Parent");
  // Off the origin, so that a position local to the parent can be told from one in the world.
  parent->transform().position(engine::Vector3(5, 0, 0));
  engine::SceneObject* a = gm.CreateObjectPath("Game/Crown", &parent->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(a->transform().localPosition(), engine::Vector3::zero());
  engine::SceneObject* b = gm.CreateObjectPath("Game/Crown", &parent->transform(), 1, 2, 3);
  EXPECT_EQ(b->transform().localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(gm.CreateObjectPath<SkyhullPlayer>("Game/Crown"), nullptr);  // not a ship
  EXPECT_TRUE(log.Contains("lacks the component"));

  // The list gets a live object, a null and one destroyed before the clearing;
  // ClearStatusObjectList() has to cope with all three.
  gm.StatusObjectList({a, nullptr, b});
  engine.scene().Destroy(b);
  engine.Step();
  gm.ClearStatusObjectList();
  EXPECT_TRUE(gm.StatusObjectList().empty());
  // The destruction of `a` is complete after this step, which leaves the parent without children.
  engine.Step();
  EXPECT_EQ(parent->childCount(), 0u);
}

}  // namespace

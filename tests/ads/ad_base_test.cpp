// Ad units on the scripted network: the load time-out, the reload after a close, rewarded video
// closed early, banner refresh timing, and results that arrive from another thread.
#include "ads/ad_base.h"

#include <thread>

#include "ad_fixture.h"
#include "ads/ad_mgr.h"
#include "ads/ad_rule.h"
#include "ads/ad_units.h"
#include "ads/m_synchronization_context.h"

namespace ads_test {
namespace {

// Tests single ad units, and the centre that plays them by rule, against a scripted network with
// time moved by hand. Unit makes an ad unit through the manager and records its load and show
// reports in unitLoads and unitResults; Pump steps the engine and updates the manager so that
// timers and answers come through. Tests that go through center use Apply and Frame instead and
// read plays. In these records an empty string means success and other text is the error. The
// cases with a second thread check that a report waits in the queue until the main thread runs it.
class ADBaseTest : public AdFixture {
 protected:
  ADBaseTest() {
    mgr = ADMgr::Creat(ADMgrType::ADMOB);
    EXPECT_NE(mgr, nullptr);
  }
  std::shared_ptr<ADBase> Unit(ADType kind, const std::string& id) {
    auto unit = mgr->CreatAD(kind, id);
    // A null unit is handed back as it is, so the test can check for it.
    if (unit) {
      unit->OnLoadOverCall = [this](ADBase*, const std::string& e) { unitLoads.push_back(e); };
      unit->OnResult = [this](const std::string& e) { unitResults.push_back(e); };
    }
    return unit;
  }
  // Runs count frames of the given length: Pump(1.5, 3) moves 4.5 seconds in three updates, so
  // work started in one frame can finish in the next.
  void Pump(double seconds = 1.0 / 60.0, int count = 1) {
    for (int i = 0; i < count; ++i) {
      engine.Step(seconds);
      mgr->OnUpdate();
    }
  }

  std::shared_ptr<ADMgr> mgr;
  std::vector<std::string> unitLoads, unitResults;
};

using LoadState = ADBase::LoadStateTypt;

TEST_F(ADBaseTest, AUnitWhoseNetworkNeverAnswersGivesUpSilentlyAfter600Seconds) {
  // With no answer set, a load stays pending until the test calls FinishLoad.
  net.loadAnswer = std::nullopt;
  auto unit = Unit(ADType::RewardedVideo, kRV1);
  ASSERT_NE(unit, nullptr);
  // Creating the unit has already started a load. That is the one request counted below, before
  // any call to Load gets through.
  EXPECT_EQ(unit->loadstate, LoadState::Loading);
  Pump(599.0);
  unit->Load();  // still pending: no second request
  EXPECT_EQ(unit->loadstate, LoadState::Loading);
  EXPECT_EQ(net.loadRequests(kRV1), 1);
  // Brings the total to 601 seconds, just past the limit that 599 stayed under.
  Pump(2.0);
  EXPECT_EQ(unit->loadstate, LoadState::NoFile);
  EXPECT_TRUE(unitLoads.empty());
  // Giving up leaves the unit free to ask again, so this makes the second request.
  unit->Load();
  EXPECT_EQ(net.loadRequests(kRV1), 2);
}

TEST_F(ADBaseTest, LoadedUnitsReportAtOnceAndUnloadedOnesDoNotPlay) {
  net.loadAnswer = std::nullopt;
  auto unit = Unit(ADType::Interstitial, "admob-is");
  unit->Play();
  EXPECT_EQ(net.playRequests("admob-is"), 0);
  EXPECT_FALSE(unit->IsPlaying());
  net.FinishLoad("admob-is", "");
  unit->Load();
  // The first success comes from FinishLoad. The second comes from Load on a unit that is already
  // loaded, which answers without a new request, so the count below stays at 1.
  EXPECT_EQ(unitLoads, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(net.loadRequests("admob-is"), 1);
}

TEST_F(ADBaseTest, ACloseReloadsHalfASecondOfGameTimeLater) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Complete;
  auto unit = Unit(ADType::InterstitialVideo, kIV);
  Pump();
  unit->Play();
  Pump();  // shown and closed
  EXPECT_EQ(unitResults, (std::vector<std::string>{""}));
  // With game time stopped, five seconds of stepping must not use up the delay.
  engine.clock().timeScale(0);
  Pump(5.0);
  EXPECT_EQ(net.loadRequests(kIV), 1);
  engine.clock().timeScale(1);
  // Two steps make 0.4 s of game time, still short of the half second; the next one makes 0.6 s
  // and the reload goes out.
  Pump(0.2, 2);
  EXPECT_EQ(net.loadRequests(kIV), 1);
  Pump(0.2);
  EXPECT_EQ(net.loadRequests(kIV), 2);
}

TEST_F(ADBaseTest, ARewardedVideoClosedEarlyReportsNoPlayComplete) {
  struct Case {
    ScriptedNetwork::ShowAnswer answer;
    std::string result;
  };
  for (const Case& c :
       {Case{ScriptedNetwork::ShowAnswer::Skip, "no play complete"}, Case{ScriptedNetwork::ShowAnswer::Complete, ""},
        Case{ScriptedNetwork::ShowAnswer::Fail, "ShowFail"}}) {
    SCOPED_TRACE(c.result);
    // The cases share one fixture, so the centre, the recorded plays and the network are reset by
    // hand. Without the clear, the second case would find two outcomes where it expects one.
    center.reset();
    plays.clear();
    net.Reset();
    net.showAnswer = c.answer;
    Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-2"}], "RuleInfo": [{"Id": 3, "Ads": [1]}]})");
    Frame();
    center->Load(3);
    center->Play(3);
    Frame();
    EXPECT_EQ(plays, (Outcomes{{3, c.result}}));
    // A close while nothing plays reports nothing.
    net.Close(kRV2, true);
    Frame();
    EXPECT_EQ(plays.size(), 1u);
  }
}

TEST_F(ADBaseTest, ABannerKeepsRefreshingAtLeastMinSwithDurApartUntilClosed) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Complete;
  auto unit = Unit(ADType::Banner, kBanner);
  auto* banner = dynamic_cast<ADBanner*>(unit.get());
  ASSERT_NE(banner, nullptr);
  Pump();
  unit->Play();
  Pump();  // shown; its first replacement is asked for at once
  EXPECT_EQ(unitResults.size(), 1u);
  EXPECT_EQ(net.loadRequests(kBanner), 2);
  Pump();  // the replacement arrives and is shown
  Pump();
  EXPECT_EQ(net.playRequests(kBanner), 2);
  EXPECT_EQ(unitResults.size(), 2u);
  // Nine seconds stay under the ten-second gap, so no request goes out. The first of the next
  // three steps reaches 10.5 s, and the others leave time for the replacement to load and show.
  Pump(9.0);
  EXPECT_EQ(net.loadRequests(kBanner), 2);
  Pump(1.5, 3);  // past 10 seconds: another replacement, shown
  EXPECT_EQ(net.loadRequests(kBanner), 3);
  EXPECT_EQ(net.playRequests(kBanner), 3);

  banner->Close();
  EXPECT_EQ(unitResults.size(), 4u);  // the third show and the close
  // Twice the refresh gap: a refresh that outlived Close would show up as a fourth play request.
  Pump(20.0);
  EXPECT_FALSE(unit->IsPlaying());
  EXPECT_EQ(net.playRequests(kBanner), 3);
}

TEST_F(ADBaseTest, AFailedRefreshKeepsTheCurrentBanner) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Complete;
  auto unit = Unit(ADType::Banner, kBanner);
  Pump();
  unit->Play();
  // Changed only after Play, so the first banner loads normally and it is the refresh that fails.
  net.loadAnswer = "no fill";
  Pump(1.0, 3);
  Pump(60.0, 2);
  EXPECT_TRUE(unit->IsPlaying());
  // The two requests are the first load and the failed refresh. Two minutes of further stepping
  // bring no third.
  EXPECT_EQ(net.loadRequests(kBanner), 2);
  EXPECT_EQ(net.playRequests(kBanner), 1);
}

TEST(MSynchronizationContext, ResultsPostedFromASecondThreadArriveOnTheMainThread) {
  auto& queue = MSynchronizationContext::Instance();
  std::thread::id ranOn;
  ScriptedNetwork::OnSecondThread([&] {
    EXPECT_FALSE(queue.IsMainThread());
    queue.Post([&] { ranOn = std::this_thread::get_id(); });
  });
  // The queue is one instance shared by the whole process, so this count holds only if earlier
  // tests left nothing in it.
  EXPECT_EQ(queue.pending(), 1u);
  queue.Update();
  EXPECT_EQ(queue.pending(), 0u);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ADBaseTest, AUnitClosedOnItsNetworksThreadReportsThroughTheQueue) {
  // Hold leaves the ad playing with no result, so the Close from the second thread is what ends
  // it.
  net.showAnswer = ScriptedNetwork::ShowAnswer::Hold;
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}], "RuleInfo": [{"Id": 3, "Ads": [1]}]})");
  std::thread::id reportedOn;
  center->OnResult.Add([&](int32_t, const std::string&) { reportedOn = std::this_thread::get_id(); });
  Frame();
  center->Load(3);
  center->Play(3);
  Frame();
  ScriptedNetwork::OnSecondThread([&] { net.Close(kRV1, true); });
  EXPECT_TRUE(plays.empty());
  // The network's thread only handed the close over: the unit is untouched until the queue runs.
  EXPECT_TRUE(net.unit(kRV1)->IsPlaying());
  EXPECT_GT(MSynchronizationContext::Instance().pending(), 0u);
  Frame();
  EXPECT_EQ(plays, (Outcomes{{3, ""}}));
  EXPECT_EQ(reportedOn, std::this_thread::get_id());
  EXPECT_FALSE(center->GetRule(3)->isPlaying);
}

TEST_F(ADBaseTest, LoadAndShowFailureReportsFromTheNetworksThreadWaitForTheMainThread) {
  net.loadAnswer = std::nullopt;
  auto unit = Unit(ADType::RewardedVideo, kRV1);
  ScriptedNetwork::OnSecondThread([&] { net.FinishLoad(kRV1, ""); });
  EXPECT_TRUE(unitLoads.empty());
  // The answer is queued but not applied: even the unit's own state waits for the Pump.
  EXPECT_EQ(unit->loadstate, LoadState::Loading);
  Pump();
  EXPECT_EQ(unitLoads, (std::vector<std::string>{""}));
  EXPECT_TRUE(unit->CanPlay());

  net.showAnswer = ScriptedNetwork::ShowAnswer::Hold;
  unit->Play();
  ScriptedNetwork::OnSecondThread([&] { net.ShowFail(kRV1, "busy"); });
  // A failed show follows the same path, so the unit counts as playing until the next Pump.
  EXPECT_TRUE(unit->IsPlaying());
  Pump();
  EXPECT_FALSE(unit->IsPlaying());
  EXPECT_EQ(unitResults, (std::vector<std::string>{"busy"}));
}

TEST_F(ADBaseTest, AUnitBeingUnloadedAnswersALoadWithAFailure) {
  auto unit = Unit(ADType::Interstitial, "admob-is");
  Pump();
  ASSERT_TRUE(unit->CanPlay());
  unit->Unload();
  EXPECT_FALSE(unit->CanPlay());
  unit->Load();
  // The empty entry is the load that finished in the Pump. The failure is reported from inside
  // Load, with no Pump in between.
  EXPECT_EQ(unitLoads, (std::vector<std::string>{"", ADBase::kUnloadingError}));
}

TEST_F(ADBaseTest, AResultStillQueuedWhenItsCentreGoesIsDropped) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Hold;
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}], "RuleInfo": [{"Id": 3, "Ads": [1]}]})");
  Frame();
  center->Load(3);
  center->Play(3);
  ScriptedNetwork::OnSecondThread([&] { net.Close(kRV1, true); });
  // The centre goes while its result is still queued, so the Update below runs a call whose target
  // no longer exists. That call must do nothing, and the empty queue shows it was consumed, not
  // left behind.
  center.reset();
  MSynchronizationContext::Instance().Update();
  EXPECT_TRUE(plays.empty());
  EXPECT_EQ(MSynchronizationContext::Instance().pending(), 0u);
}

TEST_F(ADBaseTest, ANetworkWithoutAUnitClassMakesNoUnit) {
  ScriptedNetwork::Uninstall(ADMgrType::TopOn);
  // A plain ADMgr takes the scripted manager's place, so the manager can be created but has no
  // unit class to build from.
  ADRegistry::RegisterMgr(ADMgr::MgrClassName(ADMgrType::TopOn), [] { return std::make_shared<ADMgr>(); });
  auto topOn = ADMgr::Creat(ADMgrType::TopOn);
  ASSERT_NE(topOn, nullptr);
  EXPECT_EQ(topOn->GetADType(kTopOnRV), ADType::RewardedVideo);
  EXPECT_EQ(topOn->CreatAD(ADType::RewardedVideo, kTopOnRV), nullptr);
  // The type still gets its cache entry although no unit was made.
  EXPECT_EQ(topOn->ADTypeCache.count(ADType::RewardedVideo), 1u);
  // Here Creat itself answers null, one step earlier than the missing unit class above.
  EXPECT_EQ(ADMgr::Creat(ADMgrType::Mintegral), nullptr);
}

}  // namespace
}  // namespace ads_test

// The ad centre: stored and fetched configuration, rule load races and cooldowns, rebuilding
// the ad graph on a configuration change, and the entries it has to skip.
#include "ads/ad_center.h"

#include <chrono>
#include <thread>

#include "ad_fixture.h"
#include "ads/ad_mgr.h"
#include "ads/ad_outerwear.h"
#include "ads/ad_rule.h"
#include "support/engine_fixture.h"
#include "support/loopback_server.h"

namespace ads_test {
namespace {

// Drives an ad centre over scripted networks and compares the outcomes it reports with exact
// lists. Most tests hand a configuration to Apply, turn frames with Frame, which steps the engine
// and then pumps the centre, and call Load, Play or Close by rule Id. The network's loadAnswer and
// showAnswer decide how a unit responds, so a test sets them before the step they should affect. A
// second fixture fetches its configuration from a loopback server in real time, and a third builds
// its own centre and loads the rules of the stored configuration.
class ADCenterTest : public AdFixture {};

// Rule 7 tries unit 1 before unit 2, and its PlayDur of 30 is the cooldown in seconds that a
// second play runs into.
constexpr const char* kTwoVideos = R"({
  "ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}, {"Id": 2, "ADMgrType": 0, "ADId": "admob-rv-2"}],
  "RuleInfo": [{"Id": 7, "Ads": [1, 2], "PlayDur": 30}]})";

TEST_F(ADCenterTest, PlayBeforeAnyRemoteConfigurationReadsTheStoredCopy) {
  data.Write("ADRuleCfg_Android.json", kTwoVideos);
  MakeCenter();
  EXPECT_EQ(center->m_cfg(), nullptr);
  // The first Play makes the centre read the stored file and build rule 7, but no Load has chosen
  // a unit yet. This refusal must not start the cooldown, or the Play after the next Load would
  // get "ADRule In CD".
  center->Play(7);
  ASSERT_NE(center->m_cfg(), nullptr);
  EXPECT_EQ(plays, (Outcomes{{7, "ADRule no load"}}));

  Frame();  // the units were asked to load when the configuration made them
  center->Load(7);
  center->Play(7);
  Frame();
  EXPECT_EQ(loads, (Outcomes{{7, ""}}));
  EXPECT_EQ(plays, (Outcomes{{7, "ADRule no load"}, {7, ""}}));
  EXPECT_EQ(net.playRequests(kRV1), 1);
}

// No file is stored and no address is given. Load and Play still have to answer, and they do so
// inside the call, as no frame is turned here. Close adds no outcome of its own.
TEST_F(ADCenterTest, WithoutAnyConfigurationEveryRuleIsMissing) {
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  MakeCenter();
  center->Load(7);
  center->Play(7);
  center->Close(7);
  EXPECT_EQ(loads, (Outcomes{{7, "no rule"}}));
  EXPECT_EQ(plays, (Outcomes{{7, "no rule"}}));
  EXPECT_TRUE(log.Contains("InitLocalConfig NO File:ADRuleCfg_Android"));
}

// The cooldown runs from the attempt, not from a success: the first show fails, the next Play
// comes a few frames later and is refused, and the third comes after a 31 second frame, beyond the
// PlayDur of 30, and goes through.
TEST_F(ADCenterTest, CooldownRefusesASecondPlayEvenAfterAFailedOne) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Fail;
  Apply(kTwoVideos);
  Frame();
  center->Load(7);
  center->Play(7);
  Frame();
  center->Load(7);
  center->Play(7);
  EXPECT_EQ(plays, (Outcomes{{7, "ShowFail"}, {7, "ADRule In CD"}}));
  net.showAnswer = ScriptedNetwork::ShowAnswer::Complete;
  Frame(31.0);  // past the cooldown
  center->Load(7);
  center->Play(7);
  Frame();
  EXPECT_EQ(plays.back(), (std::pair<int32_t, std::string>{7, ""}));
  // Three Plays make two requests, because the refused one never reaches the network. The sum
  // covers both units, so the test does not depend on which candidate served which play.
  EXPECT_EQ(net.playRequests(kRV1) + net.playRequests(kRV2), 2);
}

TEST_F(ADCenterTest, ALoadedFirstCandidateWinsBeforeLoadReturns) {
  Apply(kTwoVideos);
  Frame();  // both candidates are ready now
  // The outcome is checked with no frame in between: with a candidate ready, Load settles the race
  // inside the call, and the order of Ads decides in favour of unit 1.
  center->Load(7);
  EXPECT_EQ(loads, (Outcomes{{7, ""}}));
  ASSERT_NE(center->GetRule(7)->cur, nullptr);
  EXPECT_EQ(center->GetRule(7)->cur->ADId(), kRV1);
  center->Play(7);
  EXPECT_EQ(net.playRequests(kRV1), 1);
  EXPECT_EQ(net.playRequests(kRV2), 0);
}

// The two candidates race for one outcome. Any success makes it empty, whichever side it comes
// from, and a failure after a success adds nothing. When both fail, the error reported is the one
// that arrived last, here "no fill B".
TEST_F(ADCenterTest, TwoCandidatesReportOneLoadOutcome) {
  struct Case {
    std::string first, second, outcome;
  };
  for (const Case& c :
       {Case{"no fill A", "", ""}, Case{"no fill A", "no fill B", "no fill B"}, Case{"", "no fill B", ""}}) {
    SCOPED_TRACE(c.first + "|" + c.second);
    // The old centre goes before the network is reset, the same order as in the fixture's
    // destructor. Apply then finds no centre and makes a new one, so nothing carries over between
    // cases.
    center.reset();
    loads.clear();
    net.Reset();
    // This has to be set before Apply, because units are asked to load as soon as the
    // configuration makes them.
    net.loadAnswer = std::nullopt;  // every load waits for a hand-given answer
    Apply(kTwoVideos);
    center->Load(7);
    net.FinishLoad(kRV1, c.first);
    net.FinishLoad(kRV2, c.second);
    EXPECT_EQ(loads, (Outcomes{{7, c.outcome}}));
    // The rule holds a current unit exactly when some candidate loaded, so cur has to agree with
    // the reported text.
    bool played = c.outcome.empty();
    EXPECT_EQ(center->GetRule(7)->cur != nullptr, played);
  }
}

// Units are matched across configurations by ADId, not by Id: rv-1 moves from Id 1 to Id 10 and
// stays the same object, still loaded. Units the new list no longer names are cleared, and a
// manager left without units is removed.
TEST_F(ADCenterTest, AConfigurationChangeKeepsDropsAndClearsUnitsAndManagers) {
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"},
                       {"Id": 2, "ADMgrType": 0, "ADId": "admob-rv-2"},
                       {"Id": 3, "ADMgrType": 4, "ADId": "topon-rv-1"}],
            "RuleInfo": [{"Id": 7, "Ads": [1, 3]}]})");
  Frame();
  ADOuterwear* kept = center->GetADOByADId(kRV1);
  ASSERT_NE(kept, nullptr);
  ASSERT_TRUE(kept->CanPlay());
  ASSERT_EQ(center->ADMgrs.size(), 2u);
  // Both units are held from before the change, so that their clear_ flags can be read once the
  // centre no longer lists them.
  auto dropped = net.unit(kRV2);
  auto topOn = net.unit(kTopOnRV);

  Apply(R"({"ADInfo": [{"Id": 10, "ADMgrType": 0, "ADId": "admob-rv-1"}],
            "RuleInfo": [{"Id": 8, "Ads": [10]}]})");
  EXPECT_EQ(center->GetADOByADId(kRV1), kept);
  EXPECT_EQ(kept->Id, 10);
  EXPECT_TRUE(kept->CanPlay());
  EXPECT_EQ(center->GetADOByADId(kRV2), nullptr);
  EXPECT_EQ(center->ados.size(), 1u);
  EXPECT_TRUE(dropped->clear_);
  EXPECT_TRUE(topOn->clear_);
  ASSERT_EQ(center->ADMgrs.size(), 1u);
  EXPECT_EQ(center->ADMgrs[0]->m_type, ADMgrType::ADMOB);
  // Key 4 is the ADMgrType that only the unit with Id 3 used, so its manager has to leave the
  // dictionary as well as the list.
  EXPECT_EQ(center->admgrDic.count(4), 0u);
  EXPECT_EQ(center->GetRule(7), nullptr);

  Frame();  // the manager drops the unit it was told to unload, freeing its entry
  // The entry stays marked as used until its manager lets the unit go in a frame. Naming the unit
  // again before that is refused with "AD be used".
  EXPECT_FALSE(dropped->m_cfg->used);
  EXPECT_EQ(center->ADMgrs[0]->adItems.size(), 1u);
  center->Load(8);
  EXPECT_EQ(loads, (Outcomes{{8, ""}}));  // still loaded: no new request
  EXPECT_EQ(net.loadRequests(kRV1), 1);
}

// Rule 5 names Ids 4 and 9, which ADInfo does not have, so the rule is not made and requests for
// it answer "no rule". Rule 6 names 9 and 1; the missing 9 is left out and the rule lives on with
// one unit.
TEST_F(ADCenterTest, ARuleWhoseAdsAreAllMissingIsNotCreated) {
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}],
            "RuleInfo": [{"Id": 5, "Ads": [4, 9]}, {"Id": 6, "Ads": [9, 1]}]})");
  EXPECT_EQ(center->GetRule(5), nullptr);
  ASSERT_NE(center->GetRule(6), nullptr);
  EXPECT_EQ(center->GetRule(6)->Ads.size(), 1u);
  center->Play(5);
  center->Load(5);
  EXPECT_EQ(plays, (Outcomes{{5, "no rule"}}));
  EXPECT_EQ(loads, (Outcomes{{5, "no rule"}}));
}

TEST_F(ADCenterTest, EntriesThatCannotBeServedAreLoggedAndSkipped) {
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  // Duplicate Id 1: the first mapping stands. An id no list names, then a network without an
  // adapter, which ends the list: rv-2 after it is never made.
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"},
                       {"Id": 1, "ADMgrType": 0, "ADId": "admob-iv"},
                       {"Id": 2, "ADMgrType": 0, "ADId": "nobody-knows"},
                       {"Id": 3, "ADMgrType": 2, "ADId": "mintegral-rv"},
                       {"Id": 4, "ADMgrType": 0, "ADId": "admob-rv-2"}],
            "RuleInfo": [{"Id": 7, "Ads": [1]}, {"Id": 8, "Ads": [4]}]})");
  EXPECT_TRUE(log.Contains("adIDic contain:1"));
  EXPECT_TRUE(log.Contains("NO AD:nobody-knows"));
  EXPECT_TRUE(log.Contains("NO ADMgr:2"));
  EXPECT_EQ(center->GetADOByADId(kRV2), nullptr);
  // Rule 8 depends on Id 4 alone. That entry comes after the one that ended the list, so the rule
  // has no unit and is not made.
  EXPECT_EQ(center->GetRule(8), nullptr);
  ASSERT_NE(center->GetRule(7), nullptr);
  EXPECT_EQ(center->GetRule(7)->Ads[0]->ADId(), kRV1);

  // A unit dropped and named again before its manager let it go still holds its entry.
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-iv"}]})");
  // No frame is turned between these two configurations, which is what keeps the entry of rv-1
  // taken. After the next frame the same configuration gets its unit.
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}]})");
  EXPECT_TRUE(log.Contains("AD be used:admob-rv-1"));
  Frame();
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}]})");
  EXPECT_NE(center->GetADOByADId(kRV1), nullptr);
}

// A bad document must leave the running configuration as it was, so rule 7 has to survive each of
// these bodies.
TEST_F(ADCenterTest, ADocumentThatDoesNotParseIsNotApplied) {
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  Apply(kTwoVideos);
  // The bodies cover broken syntax, a wrong type at the top level, in ADInfo, in an Id and in Ads,
  // and numbers out of range: 4294967296 is 2 to the 32nd and does not fit 32 bits, while 1e300
  // and -1e39 lie beyond a float, whose largest magnitude is about 3.4e38.
  for (const char* body : {"{not json", "[1, 2]", R"({"ADInfo": {"Id": 1}})", R"({"RuleInfo": [{"Id": "seven"}]})",
                           R"({"ADInfo": [{"Id": 4294967296}]})", R"({"RuleInfo": [{"Id": 1, "Ads": ["x"]}]})",
                           R"({"RuleInfo": [{"Id": 1, "PlayDur": 1e300}]})", R"({"RuleInfo": [{"Id": 1, "PlayDur": -1e39}]})"}) {
    SCOPED_TRACE(body);
    center->OnDownOver(body);
    EXPECT_NE(center->GetRule(7), nullptr);
  }
  EXPECT_TRUE(log.Contains("OnDownOver parse fail"));
  // 1e38 is still within a float's range, so a large but representable PlayDur is accepted and
  // kept.
  auto wide = ADCenterConfig::FromJson(R"({"RuleInfo": [{"Id": 1, "PlayDur": 1e38}]})");
  ASSERT_TRUE(wide.has_value());
  EXPECT_FLOAT_EQ((*wide->RuleInfo)[0].PlayDur, 1e38f);
}

// Hold keeps the video on screen until net.Close. Two closes are made, one through the centre and
// one by the network, yet exactly one outcome may be reported, and the rule must be idle
// afterwards.
TEST_F(ADCenterTest, ClosingAVideoOnScreenStillDeliversItsResult) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Hold;
  Apply(kTwoVideos);
  Frame();
  center->Load(7);
  center->Play(7);
  Frame();
  center->Close(7);  // a video cannot be taken down from code
  net.Close(kRV1, true);
  EXPECT_EQ(plays, (Outcomes{{7, ""}}));
  EXPECT_FALSE(center->GetRule(7)->isPlaying);
}

// A banner reports twice, once when it is shown and once when it is closed. The second report
// reaches a subscriber that calls LoadCfg, which replaces the rules while Close is still running
// on one of them.
TEST_F(ADCenterTest, ABannerCloseWhoseSubscriberReplacesTheConfigurationIsSafe) {
  constexpr const char* kBannerCfg = R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-banner"}],
                                        "RuleInfo": [{"Id": 4, "Ads": [1]}]})";
  Apply(kBannerCfg);
  Frame();
  center->Load(4);
  center->Play(4);
  Frame();
  ASSERT_EQ(plays, (Outcomes{{4, ""}}));
  // Subscribed only once the banner is up, so the configuration is replaced in answer to the close
  // and not to the show.
  center->OnResult.Add([&](int32_t, const std::string&) {
    if (auto cfg = ADCenterConfig::FromJson(kBannerCfg)) center->LoadCfg(*cfg);
  });
  center->Close(4);  // the rule that closes is destroyed inside this call
  EXPECT_EQ(plays, (Outcomes{{4, ""}, {4, ""}}));
  ASSERT_NE(center->GetRule(4), nullptr);
  // Rules carry their state into a new configuration, so the rebuilt rule must not come up with
  // the playing mark of the banner just closed.
  EXPECT_FALSE(center->GetRule(4)->isPlaying);
}

// Replacing the configuration must lose neither a play on screen nor a cooldown. The video's
// outcome arrives through the rebuilt rule 7, and the next Play is still refused, as far less than
// 30 seconds have passed.
TEST_F(ADCenterTest, ANewConfigurationKeepsWhatItsRulesWereDoing) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Hold;
  Apply(kTwoVideos);
  Frame();
  center->Load(7);
  center->Play(7);
  Apply(kTwoVideos);  // arrives while the video is on screen
  net.Close(kRV1, true);
  EXPECT_EQ(plays, (Outcomes{{7, ""}}));
  center->Load(7);
  center->Play(7);
  EXPECT_EQ(plays, (Outcomes{{7, ""}, {7, "ADRule In CD"}}));

  // A load in flight still reports once the new rules are up.
  net.loadAnswer = std::nullopt;
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-iv"}], "RuleInfo": [{"Id": 2, "Ads": [1]}]})");
  center->Load(2);
  // The unit's Id changes from 1 to 5 but its ADId does not, so the waiting load passes to the new
  // rule 2, which reports it when the answer comes. The two earlier entries for rule 7 are from
  // the loads above.
  Apply(R"({"ADInfo": [{"Id": 5, "ADMgrType": 0, "ADId": "admob-iv"}], "RuleInfo": [{"Id": 2, "Ads": [5]}]})");
  net.FinishLoad(kIV, "");
  EXPECT_EQ(loads, (Outcomes{{7, ""}, {7, ""}, {2, ""}}));
}

// Ids 1 and 2 both stand for rv-1, so the list 1, 1, 2 comes down to a single unit, and one
// failure from that unit is the failure of the whole rule.
TEST_F(ADCenterTest, AnAdListedTwiceInARuleCountsOnce) {
  net.loadAnswer = "no fill";
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}, {"Id": 2, "ADMgrType": 0, "ADId": "admob-rv-1"}],
            "RuleInfo": [{"Id": 7, "Ads": [1, 1, 2]}]})");
  EXPECT_EQ(center->GetRule(7)->Ads.size(), 1u);
  Frame();
  center->Load(7);
  Frame();
  EXPECT_EQ(loads, (Outcomes{{7, "no fill"}}));

  // Shared between rules, a unit reports to the last rule only: said out loud.
  skyhull_test::LogCapture log;
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}],
            "RuleInfo": [{"Id": 7, "Ads": [1]}, {"Id": 8, "Ads": [1]}]})");
  EXPECT_TRUE(log.Contains("in several rules"));
}

TEST_F(ADCenterTest, PlaysThatCannotStartReportNoLoad) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Hold;
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}], "RuleInfo": [{"Id": 7, "Ads": [1]}]})");
  Frame();
  center->Load(7);
  center->Play(7);
  // The second Play is refused at once, ahead of the first one's outcome, and makes no request.
  // The first play is not disturbed and still reports when the video closes.
  center->Play(7);  // no cooldown, but the video is still on screen
  EXPECT_EQ(plays, (Outcomes{{7, "ADRule no load"}}));
  EXPECT_EQ(net.playRequests(kRV1), 1);
  net.Close(kRV1, true);
  EXPECT_EQ(plays, (Outcomes{{7, "ADRule no load"}, {7, ""}}));

  Frame(1.0, 2);  // reloaded after the close
  center->Load(7);
  // Clear takes away the unit the rule had just loaded: Play then finds nothing loaded, and Load
  // fails at once with the unloading error instead of starting a new request.
  center->Clear();
  center->Play(7);
  center->Load(7);
  EXPECT_EQ(plays.back(), (std::pair<int32_t, std::string>{7, "ADRule no load"}));
  EXPECT_EQ(loads.back(), (std::pair<int32_t, std::string>{7, ADBase::kUnloadingError}));
}

// One load and one completed show give four entries, in this order, that differ only in their last
// number, from 0 to 3.
TEST_F(ADCenterTest, StatisticsGoToTheCollectionServiceInTheirFormat) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Complete;
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}], "RuleInfo": [{"Id": 7, "Ads": [1]}]})");
  Frame();
  center->Load(7);
  center->Play(7);
  Frame();
  EXPECT_EQ(stats, (std::vector<std::string>{"A--D--S+0+1+admob-rv-1+0", "A--D--S+0+1+admob-rv-1+1",
                                             "A--D--S+0+1+admob-rv-1+2", "A--D--S+0+1+admob-rv-1+3"}));
  // With parentheses this is four elements of value 1, one mask for each entry; braces would make
  // the two elements 4 and 1.
  EXPECT_EQ(masks, std::vector<int32_t>(4, 1));
}

// A new Load gives the rule another current unit, so the rule no longer follows the one on screen.
// When rv-1 closes, its result belongs to no play and nothing is reported.
TEST_F(ADCenterTest, LoadWhileAnAdPlaysForgetsThatPlay) {
  net.showAnswer = ScriptedNetwork::ShowAnswer::Hold;
  Apply(kTwoVideos);
  Frame();
  center->Load(7);
  center->Play(7);
  // From here no new load is answered, so rv-2 can win only because it was loaded earlier.
  net.loadAnswer = std::nullopt;
  center->Load(7);  // rv-2 is still loaded and wins at once
  ASSERT_EQ(center->GetRule(7)->cur->ADId(), kRV2);
  net.Close(kRV1, true);
  EXPECT_TRUE(plays.empty());
}

class ADCenterFetch : public AdFixture {
 protected:
  // Turns frames until the condition holds, for at most 5000 rounds, which is five seconds or more
  // of real time. The sleep is needed because a request takes real time while Frame only advances
  // the engine's clock. The condition is checked again at the end, as the last frame may have met
  // it.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

TEST_F(ADCenterFetch, AFailingAddressFallsThroughToTheNext) {
  const std::string path = "/Config/19/1/ADRuleCfg_Android.json";
  test_support::LoopbackServer server;
  std::string served;
  server.Get("/Config/19/1/ADRuleCfg_Android.json", [&](const auto& req, auto& res) {
    served = req.path;
    res.set_content(kTwoVideos, "application/json");
  });
  server.Get("/missing", [](const auto&, auto& res) { res.status = 404; });
  ASSERT_TRUE(server.Start());
  test_support::RefusedPort refused;

  // The addresses are tried in order: a refused connection, then a 404, then the one that serves
  // the document. Either kind of failure has to move on to the next.
  MakeCenter({refused.url(path), server.url("/missing"), server.url(path)});
  ASSERT_TRUE(PumpUntil([&] { return center->m_cfg() != nullptr; }));
  EXPECT_EQ(served, path);
  // All three addresses were used, so the index ends one past the last, at 3.
  EXPECT_EQ(center->curcurindex(), 3);
  EXPECT_EQ(center->webquest(), nullptr);
  EXPECT_NE(center->GetRule(7), nullptr);
  // The handler writes to served, which is declared after the server and so destroyed before it.
  // Stopping the server here ends the handlers while the string still exists.
  server.Stop();
}

// When every address fails, the index ends at 2, the number of addresses, no request is left, and
// the rules read from the stored file stay in force.
TEST_F(ADCenterFetch, AfterTheLastAddressTheStoredCopyStays) {
  data.Write("ADRuleCfg_Android.json", kTwoVideos);
  test_support::RefusedPort refused;
  MakeCenter({refused.url("/a"), refused.url("/b")});
  center->Load(7);  // reads the stored copy meanwhile
  ASSERT_TRUE(PumpUntil([&] { return center->webquest() == nullptr; }));
  EXPECT_EQ(center->curcurindex(), 2);
  EXPECT_NE(center->GetRule(7), nullptr);
}

// The shipped stored configuration serves every one of its rules on the scripted network.
class ADCenterStored : public ::testing::Test {
 protected:
  ADCenterStored() {
    ScriptedNetwork::Install(ADMgrType::ADMOB);
    ScriptedNetwork::Get().Reset();
  }
  ~ADCenterStored() override {
    ScriptedNetwork::Get().Reset();
    MSynchronizationContext::Instance().Discard();
  }
  // As a member, the engine is built before the constructor's body and destroyed after the
  // destructor's, so it exists during both network resets.
  engine::Engine engine{skyhull_test::HeadlessOptions()};
};

TEST_F(ADCenterStored, EveryStoredRuleLoads) {
  ADCenter centre({}, nullptr);
  std::vector<std::pair<int32_t, std::string>> loads;
  centre.OnLoadResult.Add([&](int32_t id, const std::string& e) { loads.emplace_back(id, e); });
  centre.InitLocalConfig();
  // An empty list would let the checks below pass without having tested a single rule.
  ASSERT_FALSE(centre.rules.empty());
  // One frame lets the units finish loading. Each Load below then has to answer inside the call,
  // since the outcomes are counted with no further frame.
  engine.Step();
  centre.OnUpdate();
  for (const auto& rule : centre.rules) centre.Load(rule->Id);
  ASSERT_EQ(loads.size(), centre.rules.size());
  for (const auto& [id, error] : loads) EXPECT_EQ(error, "") << "rule " << id;
}

}  // namespace
}  // namespace ads_test

// The chained player: one load outcome for the main rule, one play outcome for the chain.
#include "ads/ad_play_helper.h"

#include "ad_fixture.h"

namespace ads_test {
namespace {

// Checks a player that runs a main rule and then its follow-ups, reporting one outcome for the
// load and one for the play. The first id handed to a helper is the main rule. The fixture loads
// one unit for each rule, Helper connects the recorders, and a test then calls Load followed by
// PlayThrough. A successful Load subscribes the helper to the centre, and the end of the chain, a
// failed load or its destruction releases it.
constexpr const char* kChain = R"({
  "ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}, {"Id": 2, "ADMgrType": 0, "ADId": "admob-rv-2"},
             {"Id": 3, "ADMgrType": 0, "ADId": "admob-iv"}],
  "RuleInfo": [{"Id": 1, "Ads": [1]}, {"Id": 2, "Ads": [2]}, {"Id": 3, "Ads": [3]}]})";

class ADPlayHelperTest : public AdFixture {
 protected:
  ADPlayHelperTest() {
    net.showAnswer = ScriptedNetwork::ShowAnswer::Complete;
    Apply(kChain);
    Frame();  // every unit is loaded
  }
  // The helper keeps a bare pointer to the centre, so it has to go first. As a local of the test
  // body it does, since the fixture destroys the centre later.
  std::unique_ptr<ADPlayHelper> Helper(std::vector<int32_t> ids) {
    auto h = std::make_unique<ADPlayHelper>(center.get(), std::move(ids));
    h->OnLoad = [this](const std::string& e) { helperLoads.push_back(e); };
    h->OnPlay = [this](const std::string& e) { helperPlays.push_back(e); };
    return h;
  }
  // Plays the chain and lets every ad in it run its course.
  void PlayThrough(ADPlayHelper& h) {
    h.Play();
    Frame(1.0 / 60.0, 4);
  }
  std::vector<std::string> helperLoads, helperPlays;
};

TEST_F(ADPlayHelperTest, FollowUpsRunAfterTheMainRuleAndOnCheckSkipsThem) {
  auto h = Helper({1, 2, 3});
  // The index is a position in the list of ids, counted from 0, and not a rule Id: refusing 1
  // skips rule 2 and its unit rv-2, while position 2, rule 3, still plays.
  h->OnCheck = [](int32_t index) { return index != 1; };
  h->Load();
  EXPECT_EQ(helperLoads, (std::vector<std::string>{""}));  // follow-up loads are not reported
  PlayThrough(*h);
  EXPECT_EQ(helperPlays, (std::vector<std::string>{""}));
  EXPECT_EQ(net.playRequests(kRV1), 1);
  EXPECT_EQ(net.playRequests(kRV2), 0);
  EXPECT_EQ(net.playRequests(kIV), 1);
  EXPECT_FALSE(h->useing);
}

// The follow-up is asked to play and fails, but the chain's outcome is that of the main rule, so
// it stays empty.
TEST_F(ADPlayHelperTest, AFollowUpsErrorNeverReachesTheChainsOutcome) {
  net.showAnswerFor[kRV2] = ScriptedNetwork::ShowAnswer::Fail;
  auto h = Helper({1, 2});
  h->Load();
  PlayThrough(*h);
  EXPECT_EQ(net.playRequests(kRV2), 1);
  EXPECT_EQ(helperPlays, (std::vector<std::string>{""}));
}

TEST_F(ADPlayHelperTest, TheMainRulesFailureEndsTheChainWithItsText) {
  // The before step runs ahead of the helper's Load, and afterLoad runs between Load and Play,
  // where a configuration can change under a helper that is already waiting.
  struct Case {
    std::vector<int32_t> ids;
    std::function<void(ADPlayHelperTest&)> before;
    std::string outcome;
    std::function<void(ADPlayHelperTest&)> afterLoad = [](ADPlayHelperTest&) {};
  };
  const std::vector<Case> cases = {
      // A new configuration between load and play no longer has the main rule.
      {{1, 2},
       [](ADPlayHelperTest&) {},
       "no rule",
       [](ADPlayHelperTest& t) {
         t.center->LoadCfg(*ADCenterConfig::FromJson(R"({"ADInfo": [{"Id": 2, "ADMgrType": 0, "ADId": "admob-rv-2"}],
                                                          "RuleInfo": [{"Id": 2, "Ads": [2]}]})"));
       }},
      {{1, 2},
       [](ADPlayHelperTest& t) { t.net.showAnswerFor[kRV1] = ScriptedNetwork::ShowAnswer::Skip; },
       "no play complete"},
      {{1, 2},
       [](ADPlayHelperTest& t) {
         // rv-1 was used up by the case before and its next load never answers.
         t.net.loadAnswer = std::nullopt;
         t.center->Load(1);
       },
       "ADRule no load"},
  };
  // The cases share one centre and network, and their order matters: the third needs rv-1 to have
  // been used up by the second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    helperPlays.clear();
    net.showAnswerFor.clear();
    Apply(kChain);  // back to every rule, keeping the units there are
    // Loads again whatever the last case dropped, such as rv-1, which the first case's
    // configuration left out.
    Frame();
    c.before(*this);
    auto h = Helper(c.ids);
    h->Load();
    c.afterLoad(*this);
    PlayThrough(*h);
    EXPECT_EQ(helperPlays, (std::vector<std::string>{c.outcome}));
    // The count runs on across the cases, so it shows that no failing main rule ever started its
    // follow-up.
    EXPECT_EQ(net.playRequests(kRV2), 0);
    EXPECT_FALSE(h->useing);
  }
}

TEST_F(ADPlayHelperTest, ACooldownOnTheMainRuleEndsTheChain) {
  Apply(R"({"ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "admob-rv-1"}],
            "RuleInfo": [{"Id": 1, "Ads": [1], "PlayDur": 60}]})");
  center->Load(1);
  // This direct play starts the 60 second cooldown. The helper's own play comes at once, well
  // within it.
  center->Play(1);
  auto h = Helper({1});
  h->Load();
  PlayThrough(*h);
  EXPECT_EQ(helperPlays, (std::vector<std::string>{"ADRule In CD"}));
}

TEST_F(ADPlayHelperTest, AFailedMainLoadReleasesAndLoadTwiceSubscribesOnce) {
  auto h = Helper({1});
  h->Load();
  // A repeated Load neither subscribes again nor reports a second time.
  h->Load();
  EXPECT_EQ(center->OnResult.size(), 2u);  // the fixture's recorder and the helper
  EXPECT_EQ(helperLoads.size(), 1u);

  auto missing = Helper({9});
  missing->Load();
  EXPECT_EQ(helperLoads.back(), "no rule");
  EXPECT_FALSE(missing->useing);
  // Still the recorder and the first helper: the failed load has already released the second one.
  EXPECT_EQ(center->OnResult.size(), 2u);
}

// Only the helper's Load subscribes it. Here the centre loads the rule directly, so the main ad
// plays, but the helper hears no result and starts no follow-up.
TEST_F(ADPlayHelperTest, PlayWithoutLoadPlaysButReportsNothing) {
  auto h = Helper({1, 2});
  center->Load(1);
  PlayThrough(*h);
  EXPECT_EQ(net.playRequests(kRV1), 1);
  EXPECT_EQ(net.playRequests(kRV2), 0);
  EXPECT_TRUE(helperPlays.empty());
}

TEST_F(ADPlayHelperTest, DestroyingTheHelperReleasesIt) {
  {
    auto h = Helper({1});
    h->Load();
  }
  // Back to one subscriber on each event, the fixture's own recorder.
  EXPECT_EQ(center->OnResult.size(), 1u);
  EXPECT_EQ(center->OnLoadResult.size(), 1u);
}

}  // namespace
}  // namespace ads_test

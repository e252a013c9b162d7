// The collection manager: which back-ends a mask reaches, what each operation carries, the
// application events that reach every back-end, and the back-ends its configuration assets make.
#include "analytics/ic_mgr.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/apps_flyer_mgr.h"
#include "analytics/game_analytics_mgr.h"
#include "analytics/ic_back_end_registry.h"
#include "analytics/ic_vor_mgr.h"
#include "analytics/recording_back_end.h"
#include "engine/assets/resource_folder.h"
#include "engine/net/web_requests.h"
#include "engine/platform/app_events.h"
#include "support/engine_fixture.h"

namespace {

using InformationCollection::CurrencyEnum;
using InformationCollection::IcSdkEnum;
using InformationCollection::RecordingBackEnd;
using Kind = RecordingBackEnd::Kind;

// The manager is a member of this fixture and the engine comes from the base class, so the manager
// is built after the engine and destroyed before it. Tests raise application events on that engine
// and read what the recorders saw.
class ICMgr : public skyhull_test::EngineTest {
 protected:
  // Hands ownership to the manager and returns a plain reference, good for as long as `mgr` keeps
  // the back-end. Tests use it to read calls without going through the manager.
  RecordingBackEnd& Add(IcSdkEnum bit) {
    auto backEnd = std::make_unique<RecordingBackEnd>(bit);
    // Taken before the move, because `backEnd` is null once it has been moved from.
    RecordingBackEnd& recorder = *backEnd;
    mgr.AddBackEnd(std::move(backEnd));
    return recorder;
  }

  // The fixture has the same name as the class under test, so the type needs its namespace here.
  InformationCollection::ICMgr mgr;
};

// A non-zero mask is matched bit by bit, while 0 stands for all back-ends. For example 6 is 2 + 4,
// so it reaches AppsFlyer and FacebookAnalytics and leaves the other three silent.
TEST_F(ICMgr, MaskReachesEveryBackEndWhoseBitItHolds) {
  // The four back-ends of the game, and one a configuration could add without code.
  const std::vector<IcSdkEnum> bits = {IcSdkEnum::VOR, IcSdkEnum::AppsFlyer, IcSdkEnum::FacebookAnalytics,
                                       IcSdkEnum::GameAnalytics, IcSdkEnum::TalkingData};
  std::vector<RecordingBackEnd*> backEnds;
  for (IcSdkEnum bit : bits) backEnds.push_back(&Add(bit));

  struct Case {
    int32_t mask;
    std::vector<bool> reached;  // in the order of `bits`
  };
  const std::vector<Case> cases = {
      {0, {true, true, true, true, true}},         // All
      {1, {true, false, false, false, false}},     // VOR only
      {6, {false, true, true, false, false}},      // AppsFlyer and FacebookAnalytics
      {1024, {false, false, false, true, false}},  // GameAnalytics only
      {512, {false, false, false, false, false}},  // a bit nobody answers to
  };
  for (const Case& c : cases) {
    // Without this the counts would add up from one mask to the next, and the check for exactly
    // one call would fail on the second mask that reaches a back-end.
    for (RecordingBackEnd* b : backEnds) b->Clear();
    // The cast lets a combination such as 6, or a bit with no back-end such as 512, go in as a
    // mask; a scoped enum takes no plain integer.
    mgr.SendEvent("GameTime", static_cast<IcSdkEnum>(c.mask));
    for (size_t i = 0; i < bits.size(); ++i) {
      // The exact count catches a back-end that is called twice for one event as well as one that
      // is missed.
      EXPECT_EQ(backEnds[i]->calls().size(), c.reached[i] ? 1u : 0u)
          << "mask " << c.mask << ", back-end bit " << static_cast<int32_t>(bits[i]);
    }
  }
}

// One recorder takes all three forms of SendEvent and a purchase, so a call forwarded to the wrong
// overload shows up as a wrong `kind`.
TEST_F(ICMgr, EachOperationArrivesWithItsOwnArguments) {
  RecordingBackEnd& vor = Add(IcSdkEnum::VOR);
  mgr.SendEvent("Start", IcSdkEnum::All);
  mgr.SendEvent("LoginTime", "19:00", IcSdkEnum::VOR);
  // The pairs are given out of key order on purpose of no check: the expected value below is a
  // std::map, which sorts them, so only the contents count.
  mgr.SendEvent("GameOver", {{"score", "9999"}, {"seconds", "56"}, {"map", "3"}}, IcSdkEnum::VOR);
  mgr.BuyEvent("gems", 30000.0f, IcSdkEnum::VOR, CurrencyEnum::CNY);

  const auto& calls = vor.calls();
  // An assertion rather than an expectation, since the lines below index up to calls[3].
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, Kind::Key);
  EXPECT_EQ(calls[0].key, "Start");
  EXPECT_EQ(calls[1].kind, Kind::KeyValue);
  EXPECT_EQ(calls[1].key, "LoginTime");
  EXPECT_EQ(calls[1].value, "19:00");
  EXPECT_EQ(calls[2].kind, Kind::Dict);
  EXPECT_EQ(calls[2].key, "GameOver");
  EXPECT_EQ(calls[2].dict, (std::map<std::string, std::string>{{"map", "3"}, {"score", "9999"}, {"seconds", "56"}}));
  EXPECT_EQ(calls[3].kind, Kind::Buy);
  EXPECT_EQ(calls[3].key, "gems");
  EXPECT_FLOAT_EQ(calls[3].price, 30000.0f);
  // Compares the text of the two C strings; EXPECT_EQ would compare their addresses.
  EXPECT_STREQ(InformationCollection::CurrencyName(calls[3].currency), "CNY");
}

// Both back-ends carry the VOR bit, so this also shows that two back-ends may share a bit and both
// be called.
TEST_F(ICMgr, FanOutFollowsTheOrderBackEndsWereAdded) {
  std::vector<std::string> order;
  // Overrides just the key-only SendEvent, which writes the back-end's name into a list shared by
  // both instances. The position in that list is then the order of delivery.
  struct Named : RecordingBackEnd {
    Named(std::vector<std::string>& order, std::string name) : RecordingBackEnd(IcSdkEnum::VOR), order(order), name(name) {}
    void SendEvent(const std::string&) override { order.push_back(name); }
    // Refers to a vector local to the test body, while the manager and its back-ends last until
    // the fixture ends. No event may be sent through them after the body returns.
    std::vector<std::string>& order;
    std::string name;
  };
  mgr.AddBackEnd(std::make_unique<Named>(order, "first"));
  mgr.AddBackEnd(std::make_unique<Named>(order, "second"));
  mgr.SendEvent("x", IcSdkEnum::All);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// The test raises the events on the engine and never calls the manager for them, so it covers the
// manager's own subscription as well as the fan-out.
TEST_F(ICMgr, PauseResumeAndQuitReachEveryBackEnd) {
  RecordingBackEnd& vor = Add(IcSdkEnum::VOR);
  RecordingBackEnd& ga = Add(IcSdkEnum::GameAnalytics);
  engine.appEvents().RaisePause();
  engine.appEvents().RaiseResume();
  engine.appEvents().RaiseQuit();
  // Closed back-ends still take events.
  mgr.SendEvent("after", IcSdkEnum::All);
  for (RecordingBackEnd* b : {&vor, &ga}) {
    // Three application events and one later send make four calls, and their positions show they
    // arrive in the order raised.
    ASSERT_EQ(b->calls().size(), 4u);
    EXPECT_EQ(b->calls()[0].kind, Kind::Pause);
    EXPECT_EQ(b->calls()[1].kind, Kind::Resume);
    EXPECT_EQ(b->calls()[2].kind, Kind::Close);
    EXPECT_EQ(b->calls()[3].key, "after");
  }
}

// Covers the empty manager: a null back-end is turned down with a log line and a null result, and
// sending, buying and closing simply find nobody to call.
TEST_F(ICMgr, WithoutBackEndsEverySendDoesNothing) {
  // Must exist before AddBackEnd runs, or the message checked at the end would not be captured.
  skyhull_test::LogCapture log;
  EXPECT_EQ(mgr.AddBackEnd(nullptr), nullptr);
  EXPECT_TRUE(mgr.ICBases.empty());
  mgr.SendEvent("k", IcSdkEnum::All);
  mgr.BuyEvent("c", 1.0f, IcSdkEnum::All, CurrencyEnum::USD);
  mgr.Close();
  EXPECT_TRUE(log.Contains("null back-end"));
}

// Two managers listen to the same engine and one is destroyed first. The survivor must still get
// its events, so removing one listener must not disturb the other.
TEST_F(ICMgr, ManagerGoneBeforeQuitLeavesNoListener) {
  RecordingBackEnd& live = Add(IcSdkEnum::VOR);
  auto early = std::make_unique<InformationCollection::ICMgr>();
  early->AddBackEnd(std::make_unique<RecordingBackEnd>(IcSdkEnum::VOR));
  early.reset();
  // A listener left behind would reach freed memory here (ASan sees it).
  engine.appEvents().RaisePause();
  engine.appEvents().RaiseQuit();
  // Pause and quit give two calls. The early manager's recorder is gone by now, so only the live
  // one can be examined.
  ASSERT_EQ(live.calls().size(), 2u);
  EXPECT_EQ(live.calls()[1].kind, Kind::Close);
}

}  // namespace

namespace {

using InformationCollection::ICBackEndRegistry;

// A resource folder of its own per test, holding the configuration assets the test writes.
class ICMgrInit : public skyhull_test::EngineTest {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and the process id keep tests that run at the same time out of each other's
    // folders.
    root = std::filesystem::path(::testing::TempDir()) /
           ("skyhull_ic_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    // Clears anything left by an earlier process that had the same id and stopped before TearDown,
    // since a stray asset would add a back-end or a warning.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "InformationCollection");
    // One class the game does not have, to show a configuration alone can add a back-end.
    registry.Register(
        "Test.RecordingBackEnd",
        [](const nlohmann::json&, std::string&) { return std::make_unique<TestConfig>(); },
        [] { return std::make_unique<RecordingBackEnd>(IcSdkEnum::TalkingData); });
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // file is complete before Init reads it.
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(root / "InformationCollection" / file) << text;
  }
  // May be called more than once in a test; the folder object lives only for the call, and the
  // files stay on disk.
  void Init() {
    // The inherited member `engine` does not get in the way here, because a name followed by :: is
    // looked up among namespaces and types only.
    engine::ResourceFolder folder(root.string());
    mgr.Init(folder, registry);
  }
  template <class T>
  T* BackEnd(size_t i) {
    // Null means either that there is no back-end at that index or that it is of another class, so
    // one null check in a test covers both.
    return i < mgr.ICBases.size() ? dynamic_cast<T*>(mgr.ICBases[i].get()) : nullptr;
  }

  // The string must equal the name registered in SetUp, which is also what the asset writes in its
  // "IcMgrPath" field.
  struct TestConfig : InformationCollection::ICConfigBase {
    std::string IcMgrPath() const override { return "Test.RecordingBackEnd"; }
  };

  std::filesystem::path root;
  // A value held by each test's fixture, so registering the extra class in SetUp does not carry
  // over to the next test.
  ICBackEndRegistry registry = ICBackEndRegistry::GameBackEnds();
  InformationCollection::ICMgr mgr;
};

// The assets are written in the order d, b, a, c, e, so the result cannot come from the order of
// creation. With c disabled, indices 0 to 3 are a, b, d and e.
TEST_F(ICMgrInit, EnabledAssetsMakeBackEndsInNameOrder) {
  Write("d_AppsFlyer.json", R"({"IcMgrPath": "IC.AppsFlyer.AppsFlyerMgr", "isEnabled": true, "AppsFlyerKey": "k"})");
  Write("b_GameAnalytics.json", R"({"IcMgrPath": "GameAnalyticsNS.GameAnalyticsMgr", "isEnabled": true})");
  // The empty address keeps this back-end from posting, so the test needs no server.
  Write("a_Vor.json", R"({"IcMgrPath": "IC.IcVor.IcVorMgr", "isEnabled": true, "TypeID": 3, "Url": ""})");
  Write("c_Facebook.json", R"({"IcMgrPath": "IC.Analytics.FacebookAnalyticsMgr", "isEnabled": false})");
  Write("e_Extra.json", R"({"IcMgrPath": "Test.RecordingBackEnd", "isEnabled": true})");
  skyhull_test::LogCapture warnings;
  Init();

  ASSERT_EQ(mgr.ICBases.size(), 4u);
  ASSERT_NE(BackEnd<IC::IcVor::IcVorMgr>(0), nullptr);
  EXPECT_EQ(BackEnd<IC::IcVor::IcVorMgr>(0)->message().typeID, 3);
  auto* ga = BackEnd<GameAnalyticsNS::GameAnalyticsMgr>(1);
  auto* af = BackEnd<IC::AppsFlyer::AppsFlyerMgr>(2);
  auto* extra = BackEnd<RecordingBackEnd>(3);
  // The three pointers are dereferenced below, so the test stops here if a back-end is missing or
  // of the wrong class.
  ASSERT_TRUE(ga && af && extra);
  EXPECT_TRUE(warnings.lines.empty());

  // Each was initialised with its own asset.
  auto& afCalls = static_cast<IC::AppsFlyer::RecordingAppsFlyerSdk&>(af->sdk()).log().calls();
  // Index 1 is read next; the key is the second call, after the debug flag is set.
  ASSERT_GE(afCalls.size(), 2u);
  EXPECT_EQ(afCalls[1], (InformationCollection::SdkCall{"SetAppsFlyerKey", {"k"}, {}}));
  auto& gaSdk = static_cast<GameAnalyticsNS::RecordingGameAnalyticsSdk&>(ga->sdk());
  // One call, the initialisation, is the starting count for the sends below.
  ASSERT_EQ(gaSdk.log().calls().size(), 1u);

  // 1024 reaches the game-analytics back-end alone; the disabled bit (4) reaches nobody; 0
  // reaches the configuration-only back-end too.
  mgr.SendEvent("GameTime", IcSdkEnum::GameAnalytics);
  mgr.SendEvent("Nobody", IcSdkEnum::FacebookAnalytics);
  mgr.SendEvent("Everybody", IcSdkEnum::All);
  // One initialisation, then "GameTime" and "Everybody"; "Nobody" adds nothing, which gives 3.
  EXPECT_EQ(gaSdk.log().calls().size(), 3u);
  EXPECT_EQ(afCalls.back().args, std::vector<std::string>{"Everybody"});
  // Comparing the whole list also proves that the two masked events did not reach this back-end.
  EXPECT_EQ(extra->EventKeys(), std::vector<std::string>{"Everybody"});
}

// Each faulty asset must cost only itself: it leaves one line in the log and the loading goes on
// with the next.
TEST_F(ICMgrInit, FaultyAssetsAreLoggedAndSkipped) {
  struct Case {
    std::string name;  // the asset, written as name.json
    const char* text;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"garbage", "{not json at all", "not valid JSON"},
      {"list", "[1, 2]", "not a JSON object"},
      {"noclass", R"({"isEnabled": true})", "names no back-end class"},
      {"emptyclass", R"({"isEnabled": true, "IcMgrPath": ""})", "names no back-end class"},
      {"unknown", R"({"isEnabled": true, "IcMgrPath": "IC.Nope.NopeMgr"})", "\"IC.Nope.NopeMgr\""},
      {"lowercase", R"({"isEnabled": true, "IcMgrPath": "ic.icvor.icvormgr"})", "\"ic.icvor.icvormgr\""},
      {"badfield", R"({"isEnabled": true, "IcMgrPath": "IC.IcVor.IcVorMgr", "TypeID": "seven"})", "\"TypeID\""},
      {"badflag", R"({"isEnabled": "yes", "IcMgrPath": "GameAnalyticsNS.GameAnalyticsMgr"})", "\"isEnabled\""},
  };
  for (const Case& c : cases) Write(c.name + ".json", c.text);
  // The name sorts after all the faulty ones, so this back-end exists only if none of them stopped
  // the loading.
  Write("zz_good.json", R"({"IcMgrPath": "GameAnalyticsNS.GameAnalyticsMgr", "isEnabled": true})");
  skyhull_test::LogCapture warnings;
  Init();

  ASSERT_EQ(mgr.ICBases.size(), 1u);
  EXPECT_NE(BackEnd<GameAnalyticsNS::GameAnalyticsMgr>(0), nullptr);
  for (const Case& c : cases) {
    // Asset name and reason must stand in the same line, otherwise one asset's message could
    // satisfy the check for another. The quotes around the path keep a name from matching as part
    // of a longer one.
    bool found = false;
    for (const std::string& line : warnings.lines)
      found |= line.find("\"InformationCollection/" + c.name + "\"") != std::string::npos &&
               line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << c.name;
  }
}

// Three ways of having no back-end without a warning: disabled, no flag at all, and disabled with
// a class that does not exist.
TEST_F(ICMgrInit, DisabledOrMissingConfigurationMakesNoBackEnd) {
  Write("Vor.json", R"({"IcMgrPath": "IC.IcVor.IcVorMgr", "isEnabled": false, "Url": "http://127.0.0.1:1/x"})");
  // A missing "isEnabled" counts as false.
  Write("Unflagged.json", R"({"IcMgrPath": "GameAnalyticsNS.GameAnalyticsMgr"})");
  // The class is unknown to the registry, yet no warning is expected, so the flag matters before
  // the class name does.
  Write("Elsewhere.json", R"({"IcMgrPath": "IC.Gone.GoneMgr", "isEnabled": false})");
  skyhull_test::LogCapture warnings;
  Init();
  EXPECT_TRUE(mgr.ICBases.empty());
  EXPECT_TRUE(warnings.lines.empty());
  mgr.SendEvent("GameTime", IcSdkEnum::VOR);
  EXPECT_EQ(engine.web().activeCount(), 0u);

  // A folder that is not there leaves the manager empty, with a warning.
  std::filesystem::remove_all(root / "InformationCollection");
  // A second Init on the same manager, now with the folder gone.
  Init();
  EXPECT_TRUE(mgr.ICBases.empty());
  EXPECT_TRUE(warnings.Contains("InformationCollection"));
}

// Leaves the test's own folder and registry aside and loads the real resources, so it fails when a
// shipped asset is renamed, disabled or broken.
TEST_F(ICMgrInit, TheShippedAssetsMakeTheFourBackEnds) {
  skyhull_test::LogCapture warnings;
  std::unique_ptr<InformationCollection::ICMgr> shipped = InformationCollection::ICMgr::CreateFromResources();
  ASSERT_EQ(shipped->ICBases.size(), 4u);
  std::vector<IcSdkEnum> bits;
  for (const auto& backEnd : shipped->ICBases) bits.push_back(backEnd->GetIcSdkEnum());
  // The order follows the shipped asset names, so a renamed asset can change this list even if all
  // four still load.
  EXPECT_EQ(bits, (std::vector<IcSdkEnum>{IcSdkEnum::AppsFlyer, IcSdkEnum::FacebookAnalytics, IcSdkEnum::GameAnalytics,
                                          IcSdkEnum::VOR}));
  // No address ships, so nothing is posted and nothing is a fault.
  shipped->SendEvent("Start", IcSdkEnum::All);
  EXPECT_EQ(engine.web().activeCount(), 0u);
  EXPECT_TRUE(warnings.lines.empty());
}

}  // namespace

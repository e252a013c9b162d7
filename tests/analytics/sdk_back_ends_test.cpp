// The three outside-SDK back-ends: which SDK calls each of their operations makes, as the
// recording adapters see them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/apps_flyer_config.h"
#include "analytics/apps_flyer_mgr.h"
#include "analytics/facebook_analytics_config.h"
#include "analytics/facebook_analytics_mgr.h"
#include "analytics/game_analytics_config.h"
#include "analytics/game_analytics_mgr.h"
#include "support/engine_fixture.h"

namespace {

using InformationCollection::CurrencyEnum;
using InformationCollection::SdkCall;
using Calls = std::vector<SdkCall>;

// Compares the complete list of SDK calls, so an extra, missing or reordered call fails. The first
// five come from Init, the other five from one operation each.
TEST(AppsFlyerMgr, EachOperationMakesItsSdkCall) {
  auto owned = std::make_unique<IC::AppsFlyer::RecordingAppsFlyerSdk>();
  // The back-end takes ownership on the next line, so the reference is taken now; it is valid as
  // long as `appsFlyer` lives.
  IC::AppsFlyer::RecordingAppsFlyerSdk& sdk = *owned;
  IC::AppsFlyer::AppsFlyerMgr appsFlyer(std::move(owned));
  IC::AppsFlyer::AppsFlyerConfig config;
  config.AndroidAppID = "com.example.android";
  // This value appears in no expected call: the application ID that reaches the SDK is the Android
  // one.
  config.IOSAppID = "id000";
  config.AppsFlyerKey = "dev-key-123";

  // Created before Init so that the calls carrying the key fall inside the capture, and at Debug
  // level because that is where they are logged.
  skyhull_test::LogCapture debug(engine::LogLevel::Debug);
  appsFlyer.Init(config);
  appsFlyer.SendEvent("Start");
  appsFlyer.SendEvent("LoginTime", "19:00");
  appsFlyer.SendEvent("GameOver", {{"score", "9999"}, {"map", "3"}});
  appsFlyer.BuyEvent("gems", 30000.0f, CurrencyEnum::CNY);
  // A price with a fraction, to fix the text form: 0.99f must read "0.99" and not the longer
  // digits of the nearest float, just as 30000.0f reads "30000".
  appsFlyer.BuyEvent("coins", 0.99f, CurrencyEnum::EUR);

  const Calls expected = {
      {"SetIsDebug", {"true"}, {}},
      {"SetAppsFlyerKey", {"dev-key-123"}, {}},
      {"SetAppID", {"com.example.android"}, {}},
      {"Start", {"dev-key-123"}, {}},
      {"GetAppsFlyerId", {}, {}},
      {"SendRichEvent", {"Start"}, {}},
      {"SendRichEvent", {"LoginTime"}, {{"af_content", "19:00"}}},
      {"SendRichEvent", {"GameOver"}, {{"score", "9999"}, {"map", "3"}}},
      {"SendRichEvent",
       {"af_purchase"},
       {{"af_currency", "CNY"}, {"af_revenue", "30000"}, {"af_quantity", "1"}, {"af_content_id", "gems"}}},
      {"SendRichEvent",
       {"af_purchase"},
       {{"af_currency", "EUR"}, {"af_revenue", "0.99"}, {"af_quantity", "1"}, {"af_content_id", "coins"}}},
  };
  EXPECT_EQ(sdk.log().calls(), expected);
  // Every call reached the debug log, the developer key never.
  EXPECT_TRUE(debug.Contains("AppsFlyer SDK: SetAppID(\"com.example.android\")"));
  EXPECT_TRUE(debug.Contains("af_currency: CNY"));
  // The key does appear in the recorded calls above, so its absence here shows that it is hidden
  // only in the log text.
  EXPECT_FALSE(debug.Contains("dev-key-123"));
}

// With a configuration of another class not even the debug flag is set, and a warning is logged.
TEST(AppsFlyerMgr, AnotherBackEndsConfigurationStartsNothing) {
  auto owned = std::make_unique<IC::AppsFlyer::RecordingAppsFlyerSdk>();
  IC::AppsFlyer::RecordingAppsFlyerSdk& sdk = *owned;
  IC::AppsFlyer::AppsFlyerMgr appsFlyer(std::move(owned));
  skyhull_test::LogCapture warnings;
  appsFlyer.Init(GameAnalyticsNS::GameAnalyticsConfig{});
  EXPECT_TRUE(sdk.log().calls().empty());
  EXPECT_TRUE(warnings.Contains("AppsFlyerMgr"));
}

class FacebookAnalyticsMgr : public ::testing::Test {
 protected:
  // An SDK that finishes initialising only when the test says so.
  IC::Analytics::RecordingFacebookSdk& MakeSlow() {
    // False keeps the SDK from finishing inside Init; it becomes ready when the test calls
    // CompleteInit().
    auto owned = std::make_unique<IC::Analytics::RecordingFacebookSdk>(false);
    sdk = owned.get();
    facebook = std::make_unique<IC::Analytics::FacebookAnalyticsMgr>(std::move(owned));
    return *sdk;
  }

  // Does not own the SDK. It is set by MakeSlow() and points into `facebook`, so it is good only
  // while that object exists.
  IC::Analytics::RecordingFacebookSdk* sdk = nullptr;
  std::unique_ptr<IC::Analytics::FacebookAnalyticsMgr> facebook;
};

// Uses an SDK that is ready as soon as Init returns, so each event goes straight out and the queue
// is empty at the end.
TEST_F(FacebookAnalyticsMgr, EachOperationMakesItsSdkCall) {
  auto owned = std::make_unique<IC::Analytics::RecordingFacebookSdk>();
  IC::Analytics::RecordingFacebookSdk& ready = *owned;
  IC::Analytics::FacebookAnalyticsMgr fb(std::move(owned));
  fb.Init(IC::Analytics::FacebookAnalyticsConfig{});
  fb.SendEvent("Start");
  fb.SendEvent("LoginTime", "19:00");
  fb.SendEvent("GameOver", {{"score", "9999"}});
  // The price and the currency are plain arguments, while the product name goes in as a parameter.
  fb.BuyEvent("gems", 30000.0f, CurrencyEnum::CNY);
  fb.OnAppPause(true);
  fb.OnAppPause(false);

  const Calls expected = {
      {"Init", {}, {}},
      {"ActivateApp", {}, {}},
      {"LogAppEvent", {"Start", ""}, {}},
      {"LogAppEvent", {"LoginTime", ""}, {{"LoginTime", "19:00"}}},
      {"LogAppEvent", {"GameOver", ""}, {{"score", "9999"}}},
      {"LogPurchase", {"30000", "CNY"}, {{"mygame_packagename", "gems"}}},
      {"ActivateApp", {}, {}},  // the resume; the pause makes no call
  };
  EXPECT_EQ(ready.log().calls(), expected);
  EXPECT_TRUE(fb.delayActions.empty());
}

// Follows the queue through its stages: two events held, the SDK becoming ready, and a third event
// that releases them.
TEST_F(FacebookAnalyticsMgr, EventsBeforeTheSdkIsReadyGoOutWithTheNextOne) {
  MakeSlow();
  facebook->Init(IC::Analytics::FacebookAnalyticsConfig{});
  facebook->SendEvent("first");
  facebook->SendEvent("second");
  EXPECT_EQ(facebook->delayActions.size(), 2u);

  // Completing the initialisation makes the ActivateApp call but sends no stored event.
  sdk->CompleteInit();
  // Ready, but the queue waits for the next event.
  EXPECT_EQ(sdk->log().calls(), (Calls{{"Init", {}, {}}, {"ActivateApp", {}, {}}}));
  EXPECT_EQ(facebook->delayActions.size(), 2u);

  // The stored events go out before the new one, so the SDK sees first, second, third, in the
  // order they were raised.
  facebook->SendEvent("third");
  const Calls expected = {
      {"Init", {}, {}},
      {"ActivateApp", {}, {}},
      {"LogAppEvent", {"first", ""}, {}},
      {"LogAppEvent", {"second", ""}, {}},
      {"LogAppEvent", {"third", ""}, {}},
  };
  EXPECT_EQ(sdk->log().calls(), expected);
  EXPECT_TRUE(facebook->delayActions.empty());
}

TEST_F(FacebookAnalyticsMgr, AnInitThatCompletesAfterTheBackEndIsGoneDoesNothing) {
  // A real SDK may hold the init callback past the back-end's end; this one hands it to the test.
  struct Keeper : IC::Analytics::RecordingFacebookSdk {
    // Passes false so that the base does not complete by itself, and refers to a function object
    // owned by the test.
    explicit Keeper(std::function<void()>& kept) : RecordingFacebookSdk(false), kept(kept) {}
    // Stores the callback without calling it, so the back-end is still waiting when it is
    // destroyed.
    void Init(std::function<void()> done) override { kept = std::move(done); }
    std::function<void()>& kept;
  };
  // Declared outside the inner block so that it outlives the back-end and the SDK that the
  // back-end owns.
  std::function<void()> kept;
  {
    IC::Analytics::FacebookAnalyticsMgr fb(std::make_unique<Keeper>(kept));
    fb.Init(IC::Analytics::FacebookAnalyticsConfig{});
  }
  // Proves that Init did hand over a callback; calling an empty std::function would throw.
  ASSERT_TRUE(kept);
  kept();  // would reach a freed SDK without the back-end's liveness check (ASan sees it)
}

// Init and five operations lead to four calls: an event with a dictionary and a purchase reach
// this SDK with nothing.
TEST(GameAnalyticsMgr, EachOperationMakesItsSdkCall) {
  auto owned = std::make_unique<GameAnalyticsNS::RecordingGameAnalyticsSdk>();
  GameAnalyticsNS::RecordingGameAnalyticsSdk& sdk = *owned;
  GameAnalyticsNS::GameAnalyticsMgr ga(std::move(owned));
  ga.Init(GameAnalyticsNS::GameAnalyticsConfig{});
  ga.SendEvent("Start");
  ga.SendEvent("GameTime", "56.5");
  // A time is not a number, so the event is still sent but with the value 0.
  ga.SendEvent("LoginTime", "19:00");
  ga.SendEvent("GameOver", {{"score", "9999"}});
  ga.BuyEvent("gems", 1.0f, CurrencyEnum::USD);

  const Calls expected = {
      {"Initialize", {}, {}},
      {"NewDesignEvent", {"Start"}, {}},
      {"NewDesignEvent", {"GameTime", "56.5"}, {}},
      {"NewDesignEvent", {"LoginTime", "0"}, {}},
  };
  EXPECT_EQ(sdk.log().calls(), expected);
}

// The text as a whole has to be a finite number, apart from spaces around it and one leading sign.
// So "12abc" gives 0 and not 12, and "1e999", too large for a float, gives 0 and not infinity.
TEST(GameAnalyticsMgr, ValuesThatAreNoNumberReadAsZero) {
  const std::vector<std::pair<std::string, float>> cases = {
      {"56", 56.0f}, {" -2.5 ", -2.5f}, {"+3", 3.0f}, {"1e3", 1000.0f}, {"", 0.0f},     {"abc", 0.0f},
      {"12abc", 0.0f}, {"+-1", 0.0f},  {"nan", 0.0f}, {"inf", 0.0f},   {"1e999", 0.0f}, {"19:00", 0.0f},
  };
  for (const auto& [text, value] : cases) {
    // Exact comparison works since all the expected values are exact in a float. A result of NaN
    // would fail too, because it equals nothing.
    EXPECT_EQ(GameAnalyticsNS::GameAnalyticsMgr::ParseValue(text), value) << '"' << text << '"';
  }
}

}  // namespace

// The collection manager: which back-ends a mask reaches, what each operation carries, and the
// application events that reach every back-end.
#include "analytics/ic_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/recording_back_end.h"
#include "engine/platform/app_events.h"
#include "support/engine_fixture.h"

namespace {

using InformationCollection::CurrencyEnum;
using InformationCollection::IcSdkEnum;
using InformationCollection::RecordingBackEnd;
using Kind = RecordingBackEnd::Kind;

class ICMgr : public skyhull_test::EngineTest {
 protected:
  RecordingBackEnd& Add(IcSdkEnum bit) {
    auto backEnd = std::make_unique<RecordingBackEnd>(bit);
    RecordingBackEnd& recorder = *backEnd;
    mgr.AddBackEnd(std::move(backEnd));
    return recorder;
  }

  InformationCollection::ICMgr mgr;
};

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
    for (RecordingBackEnd* b : backEnds) b->Clear();
    mgr.SendEvent("GameTime", static_cast<IcSdkEnum>(c.mask));
    for (size_t i = 0; i < bits.size(); ++i) {
      EXPECT_EQ(backEnds[i]->calls().size(), c.reached[i] ? 1u : 0u)
          << "mask " << c.mask << ", back-end bit " << static_cast<int32_t>(bits[i]);
    }
  }
}

TEST_F(ICMgr, EachOperationArrivesWithItsOwnArguments) {
  RecordingBackEnd& vor = Add(IcSdkEnum::VOR);
  mgr.SendEvent("Start", IcSdkEnum::All);
  mgr.SendEvent("LoginTime", "19:00", IcSdkEnum::VOR);
  mgr.SendEvent("GameOver", {{"score", "9999"}, {"seconds", "56"}, {"map", "3"}}, IcSdkEnum::VOR);
  mgr.BuyEvent("gems", 30000.0f, IcSdkEnum::VOR, CurrencyEnum::CNY);

  const auto& calls = vor.calls();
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
  EXPECT_STREQ(InformationCollection::CurrencyName(calls[3].currency), "CNY");
}

TEST_F(ICMgr, FanOutFollowsTheOrderBackEndsWereAdded) {
  std::vector<std::string> order;
  struct Named : RecordingBackEnd {
    Named(std::vector<std::string>& order, std::string name) : RecordingBackEnd(IcSdkEnum::VOR), order(order), name(name) {}
    void SendEvent(const std::string&) override { order.push_back(name); }
    std::vector<std::string>& order;
    std::string name;
  };
  mgr.AddBackEnd(std::make_unique<Named>(order, "first"));
  mgr.AddBackEnd(std::make_unique<Named>(order, "second"));
  mgr.SendEvent("x", IcSdkEnum::All);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ICMgr, PauseResumeAndQuitReachEveryBackEnd) {
  RecordingBackEnd& vor = Add(IcSdkEnum::VOR);
  RecordingBackEnd& ga = Add(IcSdkEnum::GameAnalytics);
  engine.appEvents().RaisePause();
  engine.appEvents().RaiseResume();
  engine.appEvents().RaiseQuit();
  // Closed back-ends still take events.
  mgr.SendEvent("after", IcSdkEnum::All);
  for (RecordingBackEnd* b : {&vor, &ga}) {
    ASSERT_EQ(b->calls().size(), 4u);
    EXPECT_EQ(b->calls()[0].kind, Kind::Pause);
    EXPECT_EQ(b->calls()[1].kind, Kind::Resume);
    EXPECT_EQ(b->calls()[2].kind, Kind::Close);
    EXPECT_EQ(b->calls()[3].key, "after");
  }
}

TEST_F(ICMgr, WithoutBackEndsEverySendDoesNothing) {
  skyhull_test::LogCapture log;
  EXPECT_EQ(mgr.AddBackEnd(nullptr), nullptr);
  EXPECT_TRUE(mgr.ICBases.empty());
  mgr.SendEvent("k", IcSdkEnum::All);
  mgr.BuyEvent("c", 1.0f, IcSdkEnum::All, CurrencyEnum::USD);
  mgr.Close();
  EXPECT_TRUE(log.Contains("null back-end"));
}

TEST_F(ICMgr, ManagerGoneBeforeQuitLeavesNoListener) {
  RecordingBackEnd& live = Add(IcSdkEnum::VOR);
  auto early = std::make_unique<InformationCollection::ICMgr>();
  early->AddBackEnd(std::make_unique<RecordingBackEnd>(IcSdkEnum::VOR));
  early.reset();
  // A listener left behind would reach freed memory here (ASan sees it).
  engine.appEvents().RaisePause();
  engine.appEvents().RaiseQuit();
  ASSERT_EQ(live.calls().size(), 2u);
  EXPECT_EQ(live.calls()[1].kind, Kind::Close);
}

}  // namespace

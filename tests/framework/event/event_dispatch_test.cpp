// The process-wide bus: engine-object receivers that die, and one engine run after another.
#include "framework/event/event_dispatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/event/event_const.h"
#include "support/engine_fixture.h"

namespace {

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using EventDispatchSync::PayloadType;

// A receiver that follows the usual component pattern: registered while enabled, unregistered when
// disabled. Both calls must name the same id, object and method, since the bus finds the entry by
// comparing them.
struct GoldLabel : engine::Component {
  void OnEnable() override { EventDispatch::RegisterReceiver(EventConst::UpdateGold, this, &GoldLabel::OnUpdateGold); }
  void OnDisable() override {
    // Clearing the flag leaves the receiver on the bus after the component is gone, which is the
    // state the dead-target test needs.
    if (unregisterOnDisable) EventDispatch::UnRegisterReceiver(EventConst::UpdateGold, this, &GoldLabel::OnUpdateGold);
  }
  void OnUpdateGold(int64_t gold) { seen.push_back(gold); }

  bool unregisterOnDisable = true;
  std::vector<int64_t> seen;
};

class EventDispatchTest : public skyhull_test::EngineTest {};

TEST_F(EventDispatchTest, ComponentReceivesWhileEnabled) {
  // The first dispatch arrives without a Step, so OnEnable has already run when AddComponent
  // returns.
  auto* label = scene().CreateObject("Gold")->AddComponent<GoldLabel>();
  EventDispatch::Dispatch<int64_t>(EventConst::UpdateGold, 120);
  // Deactivating the object runs OnDisable at once. The 130 sent meanwhile is lost, not held back
  // for when the label is enabled again.
  label->gameObject().SetActive(false);
  EventDispatch::Dispatch<int64_t>(EventConst::UpdateGold, 130);
  label->gameObject().SetActive(true);
  EventDispatch::Dispatch<int64_t>(EventConst::UpdateGold, 140);
  EXPECT_EQ(label->seen, (std::vector<int64_t>{120, 140}));
}

TEST_F(EventDispatchTest, ReceiverWhoseTargetDiedIsDroppedNotCalled) {
  auto* label = scene().CreateObject("Gold")->AddComponent<GoldLabel>();
  label->unregisterOnDisable = false;  // an owner that forgets to unregister
  scene().Destroy(&label->gameObject());
  engine.Step();  // the object is freed at the end of the frame
  EventDispatch::Dispatch<int64_t>(EventConst::UpdateGold, 1);  // would touch freed memory if called
  // The dispatch found the dead target and removed its entry; that was the last one, so the id has
  // no type any more. The check goes through the bus because label now points to freed memory.
  EXPECT_FALSE(EventDispatch::GetType(EventConst::UpdateGold).has_value());
}

TEST(EventDispatch, EachEngineRunStartsWithAnEmptyBus) {
  int calls = 0;
  {
    // The inner scope ends the first engine before the second one is made.
    engine::Engine first(skyhull_test::HeadlessOptions());
    EventDispatch::RegisterReceiver<int32_t>(EventConst::UpdateLevel, EventDispatchSync::Action<int32_t>([&](int32_t) { ++calls; }));
    EventDispatch::Dispatch<int32_t>(EventConst::UpdateLevel, 1);
    EXPECT_EQ(calls, 1);
  }
  engine::Engine second(skyhull_test::HeadlessOptions());
  EXPECT_FALSE(EventDispatch::GetType(EventConst::UpdateLevel).has_value());
  EventDispatch::Dispatch<int32_t>(EventConst::UpdateLevel, 2);
  // The counter outlives both engines, so a receiver left over from the first run would show here
  // as 2.
  EXPECT_EQ(calls, 1);
}

TEST_F(EventDispatchTest, StatusChangeListenerRegisteringAnotherDuringTheEvent) {
  // A status receiver that brings up a second one while the status event is being delivered.
  enum class Status { None, Hall };
  std::vector<int> order;
  // Kept in a named action because the first receiver captures it by reference; it has to live
  // until the dispatch is over.
  EventDispatchSync::Action<Status> second([&](Status) { order.push_back(2); });
  EventDispatch::RegisterReceiver<Status>(EventConst::UpGameStatus, EventDispatchSync::Action<Status>([&](Status) {
                                            order.push_back(1);
                                            // Registering appends to the list that is being
                                            // walked, so the new receiver is called by this same
                                            // dispatch, after the one that added it.
                                            EventDispatch::RegisterReceiver(EventConst::UpGameStatus, second);
                                          }));
  EventDispatch::Dispatch<Status>(EventConst::UpGameStatus, Status::Hall);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // An enum local to this function serves as payload type: the bus tells payloads apart by their
  // C++ type and needs no list of known ones.
  EXPECT_TRUE(EventDispatch::GetType(EventConst::UpGameStatus) == PayloadType::Of<Status>());
}

}  // namespace

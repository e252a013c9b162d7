// The bus engine: registration rules, payload types per id, and the live-list walk.
#include "framework/event/dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/event/event_recorder.h"

namespace {

using EventDispatchSync::Action;
using EventDispatchSync::PayloadType;
using skyhull_test::EventLog;
using skyhull_test::Listener;
using Calls = std::vector<std::string>;

// The id used where a test needs just one.
constexpr int32_t kId = 100;

// Gives each test its own bus, with listeners that write to one shared log, so the order of calls
// across receivers can be compared as a list of strings.
class Dispatcher : public ::testing::Test {
 protected:
  // The bus stores the listener's address. Holding each one through a unique_ptr keeps that
  // address and the returned reference valid when the vector grows.
  Listener& Make(const std::string& name) { return *listeners.emplace_back(std::make_unique<Listener>(log, name)); }
  // Returns whether the receiver was stored; a repeat of the same object and method under the same
  // id gives false.
  bool Add(Listener& l, int32_t id = kId) { return bus.RegisterReceiver(id, &l, &Listener::OnInt); }
  void Remove(Listener& l, int32_t id = kId) { bus.UnRegisterReceiver(id, &l, &Listener::OnInt); }
  // Clears the log first, so the result holds the calls of this dispatch alone. A handler that
  // dispatches from inside a call must use bus.Dispatch directly, or it would wipe the outer
  // walk's record.
  Calls Dispatch(int32_t value, int32_t id = kId) {
    log.calls.clear();
    bus.Dispatch<int32_t>(id, value);
    return log.calls;
  }

  EventDispatchSync::Dispatcher bus;
  EventLog log;
  std::vector<std::unique_ptr<Listener>> listeners;
};

TEST_F(Dispatcher, IdWithoutReceiversIgnoresDispatch) {
  Listener& a = Make("a");
  Add(a, 7);
  EXPECT_TRUE(Dispatch(1, 8).empty()) << "never registered";
  Remove(a, 7);
  EXPECT_TRUE(Dispatch(1, 7).empty()) << "list became empty";
  // Removing the last receiver also removes the recorded payload type.
  EXPECT_FALSE(bus.GetType(7).has_value());
}

TEST_F(Dispatcher, SameHandlerOfSameObjectIsStoredOnce) {
  Listener& a = Make("a");
  EXPECT_TRUE(Add(a));
  // A new action built for the same object and method equals the stored one.
  EXPECT_FALSE(bus.RegisterReceiver<int32_t>(kId, Action<int32_t>(&a, &Listener::OnInt)));
  EXPECT_EQ(Dispatch(5), (Calls{"a:5"}));
  EXPECT_EQ(bus.ReceiverCount(kId), 1u);
}

TEST_F(Dispatcher, AbsentActionIsRefused) {
  // Refusal happens before the id is touched: it gets neither a receiver nor a type.
  EXPECT_FALSE(bus.RegisterReceiver<int32_t>(kId, Action<int32_t>()));
  EXPECT_FALSE(bus.GetType(kId).has_value());
}

// Duplicates are judged within one id, so the same object and method may be stored under several.
TEST_F(Dispatcher, HandlerUnderTwoIdsIsCalledForEach) {
  Listener& a = Make("a");
  Add(a, 1);
  Add(a, 2);
  EXPECT_EQ(Dispatch(10, 1), (Calls{"a:10"}));
  EXPECT_EQ(Dispatch(20, 2), (Calls{"a:20"}));
}

TEST_F(Dispatcher, IntAndLongReceiversShareAnId) {
  Listener& i = Make("i");
  Listener& l = Make("l");
  Add(i);
  bus.RegisterReceiver(kId, &l, &Listener::OnLong);
  // Selection goes by exact payload type. An int32_t is not widened to reach the int64_t receiver,
  // and the int64_t dispatch below does not reach the int32_t one.
  EXPECT_EQ(Dispatch(3), (Calls{"i:3"}));
  log.calls.clear();
  bus.Dispatch<int64_t>(kId, 4);
  EXPECT_EQ(log.calls, (Calls{"l:long 4"}));
  EXPECT_TRUE(bus.GetType(kId) == PayloadType::Of<int32_t>()) << "the first registered type";
}

TEST_F(Dispatcher, EmptiedIdForgetsItsTypeAndRecordsTheNext) {
  Listener& a = Make("a");
  Add(a);
  Remove(a);
  EXPECT_FALSE(bus.GetType(kId).has_value());
  // With the list empty, the id is free to take a new first type; float replaces int32_t in what
  // GetType reports.
  bus.RegisterReceiver(kId, &a, &Listener::OnFloat);
  EXPECT_TRUE(bus.GetType(kId) == PayloadType::Of<float>());
}

TEST_F(Dispatcher, UnregisteringWhatIsNotThereChangesNothing) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Add(a);
  Remove(b);                                             // never registered
  bus.UnRegisterReceiver(kId, &a, &Listener::OnLong);    // same object, wrong payload type
  // A newly built lambda action equals no stored one, so there is nothing for it to remove.
  bus.UnRegisterReceiver<int32_t>(kId, Action<int32_t>([](int32_t) {}));
  EXPECT_EQ(Dispatch(1), (Calls{"a:1"}));
  EXPECT_TRUE(bus.GetType(kId) == PayloadType::Of<int32_t>());
}

TEST_F(Dispatcher, LambdaIsFoundAgainOnlyThroughItsOwnAction) {
  int calls = 0;
  Action<int32_t> kept([&calls](int32_t) { ++calls; });
  EXPECT_TRUE(bus.RegisterReceiver(kId, kept));
  // The code is the same as in kept, but the action is a different one, so it is stored as a
  // second receiver. Removing kept leaves this one, which accounts for the single call.
  EXPECT_TRUE(bus.RegisterReceiver(kId, Action<int32_t>([&calls](int32_t) { ++calls; })));
  bus.UnRegisterReceiver(kId, kept);
  bus.Dispatch<int32_t>(kId, 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(Dispatcher, ReceiverAddedDuringDispatchIsCalledInTheSameDispatch) {
  Listener& a = Make("a");
  Listener& late = Make("late");
  // This runs on each dispatch. In the first it appends late to the list being walked, and the
  // walk reaches it; in the second the repeat is refused, so late is still called once.
  a.then = [&] { Add(late); };
  Add(a);
  EXPECT_EQ(Dispatch(100), (Calls{"a:100", "late:100"}));
  EXPECT_EQ(Dispatch(101), (Calls{"a:101", "late:101"})) << "registered once";
}

// One removal made from inside a call, with the log expected from that dispatch and from the next.
struct RemovalCase {
  const char* name;
  int remover;  // index into A, B, C of the receiver that removes during its call
  int removed;
  Calls first;   // the dispatch in which the removal happens
  Calls second;  // the next one
  friend void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }
};

class DispatcherRemoval : public Dispatcher, public ::testing::WithParamInterface<RemovalCase> {};

// Removing an entry at or before the walk's position shifts the later ones down. When B at index 1
// removes A at index 0, C moves from 2 to 1, and a walk that simply went on to index 2 would miss
// it. Removing a later entry needs no such correction: the entry is just not called.
TEST_P(DispatcherRemoval, WalkGoesOnWithTheReceiverThatFollowed) {
  const RemovalCase& c = GetParam();
  Listener* abc[] = {&Make("A"), &Make("B"), &Make("C")};
  for (Listener* l : abc) Add(*l);
  Listener* removed = abc[c.removed];
  bool done = false;
  abc[c.remover]->then = [&] {
    // The remover stays registered in most cases and runs again in the second dispatch, so the
    // flag limits the removal to the first.
    if (!done) Remove(*removed);
    done = true;
  };
  EXPECT_EQ(Dispatch(1), c.first);
  EXPECT_EQ(Dispatch(2), c.second);
}

// The cases place the removal at, after and before the walk's position, including both ends of the
// list. The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Dispatcher, DispatcherRemoval,
    ::testing::Values(RemovalCase{"ARemovesItself", 0, 0, {"A:1", "B:1", "C:1"}, {"B:2", "C:2"}},
                      RemovalCase{"ARemovesB", 0, 1, {"A:1", "C:1"}, {"A:2", "C:2"}},
                      RemovalCase{"BRemovesItself", 1, 1, {"A:1", "B:1", "C:1"}, {"A:2", "C:2"}},
                      RemovalCase{"CRemovesA", 2, 0, {"A:1", "B:1", "C:1"}, {"B:2", "C:2"}},
                      RemovalCase{"BRemovesEarlierA", 1, 0, {"A:1", "B:1", "C:1"}, {"B:2", "C:2"}},
                      RemovalCase{"ARemovesLastC", 0, 2, {"A:1", "B:1"}, {"A:2", "B:2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatcher, NestedDispatchWithRemovalKeepsBothWalksExact) {
  Listener& a = Make("A");
  Listener& b = Make("B");
  Listener& c = Make("C");
  bool nested = false;
  // A dispatches the same id again from inside its call; inside that, B removes A.
  a.then = [&] {
    // A is called by the nested dispatch too; without this guard it would dispatch again from each
    // call without end.
    if (nested) return;
    nested = true;
    bus.Dispatch<int32_t>(kId, 9);
  };
  // When B removes A, the nested walk stands at B and the outer one still at A. The list becomes
  // B, C and both positions must be corrected: the nested walk goes on to C:9, then the outer one
  // resumes with B:1 and C:1. B's second removal finds nothing.
  b.then = [&] { Remove(a); };
  Add(a);
  Add(b);
  Add(c);
  EXPECT_EQ(Dispatch(1), (Calls{"A:1", "A:9", "B:9", "C:9", "B:1", "C:1"}));
}

TEST_F(Dispatcher, ClearDropsEveryReceiver) {
  Listener& a = Make("a");
  Add(a, 1);
  Add(a, 2);
  bus.Clear();
  EXPECT_TRUE(Dispatch(1, 1).empty());
  EXPECT_TRUE(Dispatch(1, 2).empty());
  EXPECT_FALSE(bus.GetType(1).has_value());
}

TEST_F(Dispatcher, ClearDuringDispatchCallsNobodyElse) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  // The list is emptied while the walk is inside a's call, so the walk must notice that nothing
  // follows; b is never reached.
  a.then = [&] { bus.Clear(); };
  Add(a);
  Add(b);
  EXPECT_EQ(Dispatch(1), (Calls{"a:1"}));
  EXPECT_EQ(bus.ReceiverCount(kId), 0u);
}

TEST_F(Dispatcher, UntypedDispatchReachesReceiversOfThatType) {
  Listener& boxed = Make("boxed");
  Listener& typed = Make("typed");
  Listener& other = Make("other");
  // OnAny takes std::any as its own payload type, so it counts as a type of its own beside int32_t
  // and int64_t.
  bus.RegisterReceiver(kId, &boxed, &Listener::OnAny);
  Add(typed);
  bus.RegisterReceiver(kId, &other, &Listener::OnLong);

  // The third argument picks the receivers, not the content of the box: the int32_t inside does
  // not bring in the int32_t receiver.
  bus.Dispatch(kId, std::any(int32_t{0}), PayloadType::Of<std::any>());
  EXPECT_EQ(log.calls, (Calls{"boxed:any 0"}));

  log.calls.clear();
  bus.Dispatch(kId, std::any(int32_t{6}), PayloadType::Of<int32_t>());
  EXPECT_EQ(log.calls, (Calls{"typed:6"})) << "converted to the receiver's own type";

  log.calls.clear();
  // The type matches the int64_t receiver, but the box holds an int32_t. Unboxing needs the exact
  // type, so the receiver is skipped.
  bus.Dispatch(kId, std::any(int32_t{6}), PayloadType::Of<int64_t>());
  EXPECT_TRUE(log.calls.empty()) << "a boxed int32_t is no int64_t";
}

TEST_F(Dispatcher, TypedDispatchOfBoxedPayload) {
  Listener& a = Make("a");
  bus.RegisterReceiver(kId, &a, &Listener::OnAny);
  // The plain 0 is boxed on the way in, and the handler finds an int32_t in the box.
  bus.Dispatch<std::any>(kId, 0);
  EXPECT_EQ(log.calls, (Calls{"a:any 0"}));
}

}  // namespace

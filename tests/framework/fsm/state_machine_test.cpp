// StateMachine<T>: states by id, GoState's leave/enter order, the two logged faults, removal,
// Clear, and switches made from inside a state's own hooks.
#include "framework/fsm/state_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/common/log_helper.h"
#include "framework/common/xdebug.h"
#include "support/engine_fixture.h"

using OrvBasic::Common::StateBase;
using OrvBasic::Common::StateMachine;
using skyhull_test::EngineTest;
using skyhull_test::LogCapture;

namespace fsm_test {
enum class Mood { Calm, Angry, Sleepy };
// Found beside the enumeration, so log lines show the enumerator's name.
std::string ToString(Mood m) {
  // No default case; a value outside the enumeration falls through to the "?" below.
  switch (m) {
    case Mood::Calm: return "Calm";
    case Mood::Angry: return "Angry";
    case Mood::Sleepy: return "Sleepy";
  }
  return "?";
}
}  // namespace fsm_test

using fsm_test::Mood;

namespace {

// Records every hook as "<id>.<hook>" into a shared journal; optional actions run inside hooks.
template <class T>
struct Recorder : StateBase<T> {
  // Inside the initialisers, the label and journal being read are the parameters, not the members
  // of the same name. The journal is borrowed, so it must outlive the state.
  Recorder(T id, std::string label, std::vector<std::string>* journal)
      : StateBase<T>(std::move(id)), label(std::move(label)), journal(journal) {}
  void OnEnter() override {
    // Each hook is recorded before its action runs. A switch made by the action therefore appears
    // in the journal after the hook that caused it, which the tests of nested switches rely on.
    journal->push_back(label + ".enter");
    if (onEnter) onEnter();
  }
  void OnUpdate() override {
    journal->push_back(label + ".update");
    if (onUpdate) onUpdate();
  }
  void OnEnd() override {
    journal->push_back(label + ".end");
    if (onEnd) onEnd();
  }
  void OnClear() override { journal->push_back(label + ".clear"); }

  std::string label;
  std::vector<std::string>* journal;
  // An empty function is skipped, so a test sets just the hooks it needs, even after the state has
  // joined a machine.
  std::function<void()> onEnter, onUpdate, onEnd;
};

class StateMachineTest : public EngineTest {
 protected:
  // XDebug's settings are static and outlive a test. They are reset both before and after, so a
  // narrowed channel mask, such as the SYS one left by the unknown-id test, does not leak onwards.
  void SetUp() override {
    XDebug::Reset();
    XDebug::AddKeyInfo(LogHelper::PXX, "PXX");
    XDebug::AddKeyInfo(LogHelper::SYS, "SYS");
    XDebug::SetLogActive(LogHelper::ALLLOG);
  }
  void TearDown() override { XDebug::Reset(); }

  template <class T>
  std::shared_ptr<Recorder<T>> Add(StateMachine<T>& m, T id, std::string label) {
    auto s = std::make_shared<Recorder<T>>(id, std::move(label), &journal);
    // The result of AddState is ignored here. Tests of refused states call AddState themselves.
    m.AddState(s);
    return s;
  }

  std::vector<std::string> journal;
};

TEST_F(StateMachineTest, GoStateLeavesThenEntersAndSetsStateId) {
  StateMachine<int> m;
  auto a = Add(m, 1, "a");
  Add(m, 2, "b");
  // With no current state the id reads as zero, so CurState() is what tells "no state" from a real
  // id 0.
  EXPECT_EQ(m.StateId(), 0);
  EXPECT_EQ(m.CurState(), nullptr);
  EXPECT_EQ(a->Machine(), &m);

  m.GoState(1);
  m.OnUpdate();
  m.GoState(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.update", "a.end", "b.enter"}));
  EXPECT_EQ(m.StateId(), 2);
}

TEST_F(StateMachineTest, GoStateToCurrentStateDoesNothing) {
  StateMachine<Mood> m;
  Add(m, Mood::Calm, "calm");
  m.GoState(Mood::Calm);
  journal.clear();
  m.GoState(Mood::Calm);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(m.StateId(), Mood::Calm);
}

TEST_F(StateMachineTest, UnknownIdIsLoggedOnPxxAndKeepsCurrentState) {
  struct Case {
    uint32_t active;
    bool logged;
  };
  // The message goes out on PXX: the full mask and PXX alone let it through, SYS alone drops it.
  // The mask affects only the log line; the refused switch leaves Calm current in all three rows.
  for (const Case& c : {Case{LogHelper::ALLLOG, true}, Case{LogHelper::PXX, true}, Case{LogHelper::SYS, false}}) {
    XDebug::SetLogActive(c.active);
    StateMachine<Mood> m;
    Add(m, Mood::Calm, "calm");
    m.GoState(Mood::Calm);
    journal.clear();
    LogCapture log(engine::LogLevel::Error);
    m.GoState(Mood::Angry);
    EXPECT_EQ(log.Contains("[PXX]StateMachine no state:Angry"), c.logged) << c.active;
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(m.StateId(), Mood::Calm);
  }
}

TEST_F(StateMachineTest, IdTextInLogLines) {
  LogCapture log(engine::LogLevel::Debug);
  StateMachine<int> ints;
  ints.GoState(42);
  StateMachine<std::string> strings;
  strings.GoState("Intro");
  enum Plain { First = 7 };
  StateMachine<Plain> plain;  // an enumeration without ToString shows its number
  plain.GoState(First);
  EXPECT_TRUE(log.Contains("[PXX]StateMachine no state:42"));
  EXPECT_TRUE(log.Contains("[PXX]StateMachine no state:Intro"));
  EXPECT_TRUE(log.Contains("[PXX]StateMachine no state:7"));
}

TEST_F(StateMachineTest, DuplicateIdKeepsFirstStateAndLogsOnSys) {
  StateMachine<std::string> m;
  auto first = Add(m, std::string("Hunt"), "first");
  LogCapture log(engine::LogLevel::Debug);
  auto second = std::make_shared<Recorder<std::string>>("Hunt", "second", &journal);
  EXPECT_FALSE(m.AddState(second));
  EXPECT_FALSE(m.AddState(nullptr));
  EXPECT_TRUE(log.Contains("[SYS]StateMachine Contains State:Hunt"));
  // A refused state is never attached, so its machine pointer stays empty.
  EXPECT_EQ(second->Machine(), nullptr);
  m.GoState("Hunt");
  EXPECT_EQ(m.CurState(), first.get());
  EXPECT_EQ(m.StateCount(), 1u);
}

TEST_F(StateMachineTest, RemovingCurrentStateLeavesNoStateWithoutOnEnd) {
  StateMachine<int> m;
  auto a = Add(m, 1, "a");
  m.GoState(1);
  journal.clear();
  EXPECT_TRUE(m.RemoveState(a.get()));
  // Removal works by pointer or by id; the second attempt finds nothing and returns false.
  EXPECT_FALSE(m.RemoveState(1));
  EXPECT_EQ(m.CurState(), nullptr);
  EXPECT_EQ(a->Machine(), nullptr);
  m.OnUpdate();
  EXPECT_TRUE(journal.empty());
}

TEST_F(StateMachineTest, ClearCallsOnClearInAddOrderButNoOnEnd) {
  StateMachine<int> m;
  // The ids go in as 3, 1, 2, which is neither ascending nor descending, so the journal can match
  // only the order of adding. State 1 is current when Clear runs and still gets no OnEnd.
  Add(m, 3, "c");
  Add(m, 1, "a");
  Add(m, 2, "b");
  m.GoState(1);
  journal.clear();
  m.Clear();
  EXPECT_EQ(journal, (std::vector<std::string>{"c.clear", "a.clear", "b.clear"}));
  EXPECT_EQ(m.StateId(), 0);
  EXPECT_EQ(m.StateCount(), 0u);
}

TEST_F(StateMachineTest, ResetStateForgetsWithoutOnEnd) {
  StateMachine<int> m;
  Add(m, 1, "a");
  m.GoState(1);
  journal.clear();
  // The state stays registered and only the current one is forgotten. Without that, GoState(1)
  // below would count as a switch to the current state and do nothing.
  m.ResetState();
  EXPECT_EQ(m.CurState(), nullptr);
  m.GoState(1);  // entered afresh, never left
  EXPECT_EQ(journal, (std::vector<std::string>{"a.enter"}));
}

TEST_F(StateMachineTest, GoStateFromInsideHooksTakesEffectAtOnce) {
  struct Case {
    const char* name;
    int hook;  // 0 update, 1 enter, 2 end
    std::vector<std::string> expected;
    int finalState;
  };
  const std::vector<Case> cases = {
      {"from update", 0, {"a.update", "a.end", "b.enter"}, 2},
      {"from enter", 1, {"a.enter", "a.end", "b.enter"}, 2},
      // a's OnEnd heads for c: the pending switch to b gives way to it.
      {"from end", 2, {"a.end", "c.enter"}, 3},
  };
  for (const Case& c : cases) {
    StateMachine<int> m;
    auto a = Add(m, 1, "a");
    Add(m, 2, "b");
    Add(m, 3, "c");
    if (c.hook == 0) {
      m.GoState(1);
      a->onUpdate = [&] { m.GoState(2); };
      // Drops the a.enter of the setup, leaving what the update causes.
      journal.clear();
      m.OnUpdate();
    } else if (c.hook == 1) {
      // Set before the first GoState, since that call is the one that runs OnEnter.
      a->onEnter = [&] { m.GoState(2); };
      m.GoState(1);
    } else {
      m.GoState(1);
      a->onEnd = [&] {
        EXPECT_EQ(m.CurState(), nullptr) << "the state is already left while its OnEnd runs";
        m.GoState(3);
      };
      journal.clear();
      m.GoState(2);
    }
    EXPECT_EQ(journal, c.expected) << c.name;
    EXPECT_EQ(m.StateId(), c.finalState) << c.name;
    // The "from enter" row does not clear the journal before its switch, so it depends on this
    // clearing.
    journal.clear();
  }
}

TEST_F(StateMachineTest, StateMayRemoveItselfOrClearMachineFromItsUpdate) {
  for (bool clear : {false, true}) {
    StateMachine<int> m;
    std::weak_ptr<Recorder<int>> weak;
    {
      // The scope ends the test's own shared pointer, leaving the machine as sole owner when the
      // update runs.
      auto a = Add(m, 1, "a");
      weak = a;
      // The hook captures a raw pointer because it is stored in the state itself: a shared pointer
      // would form a cycle, and the weak pointer could never expire.
      a->onUpdate = [&m, clear, raw = a.get()] {
        if (clear) {
          m.Clear();
        } else {
          m.RemoveState(1);
        }
        // Removal has already dropped the machine's stored entry here, so the running update must
        // hold the state alive until the hook returns, and no longer, as the expiry check after
        // OnUpdate shows.
        EXPECT_EQ(raw->Id(), 1) << "still alive while its hook runs";
      };
    }
    m.GoState(1);
    m.OnUpdate();
    EXPECT_TRUE(weak.expired()) << clear;
    EXPECT_EQ(m.CurState(), nullptr) << clear;
  }
}

TEST_F(StateMachineTest, StatesOutlivingTheirMachineForgetIt) {
  auto s = std::make_shared<Recorder<int>>(1, "a", &journal);
  {
    StateMachine<int> m;
    m.AddState(s);
    EXPECT_EQ(s->Machine(), &m);
  }
  // The machine is destroyed first, so it has to clear the back pointer; otherwise the surviving
  // state would point at a dead machine.
  EXPECT_EQ(s->Machine(), nullptr);
}

}  // namespace

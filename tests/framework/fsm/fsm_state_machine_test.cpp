// OrvBasic::FSM::StateMachine: building (states, default, transitions), MachineStart, switches
// driven by parameters through the pump, any-state transitions, and a machine that goes away.
#include "framework/fsm/fsm_state_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "framework/fsm/fsm_transition.h"
#include "framework/fsm/parameter_manager.h"
#include "framework/fsm/state_update.h"
#include "support/engine_fixture.h"

using namespace OrvBasic::FSM;
using skyhull_test::EngineTest;
using skyhull_test::LogCapture;

namespace {

// Accepts null, since the first enter of a machine has no state before it.
std::string NameOf(const IState* s) { return s ? s->StateName() : "none"; }

class FSMStateMachineTest : public EngineTest {
 protected:
  // The pump is placed in the scene before a machine starts, because MachineStart looks for it
  // there.
  void SetUp() override { pump = scene().CreateObject("StateUpdate")->AddComponent<StateUpdate>(); }

  // A state that journals "enter X<-from", "update X" and "exit X->to".
  std::shared_ptr<State> Journaled(const std::string& name) {
    // The handlers hold the name by value and write to the fixture's journal, which outlives the
    // states that the tests create.
    auto s = std::make_shared<State>(name);
    s->OnStateEnter() += StateBaseEventHandle([this, name](IState* from) { journal.push_back("enter " + name + "<-" + NameOf(from)); });
    s->OnStateUpdate() += StateEmptyEventHandle([this, name] { journal.push_back("update " + name); });
    s->OnStateExit() += StateBaseEventHandle([this, name](IState* to) { journal.push_back("exit " + name + "->" + NameOf(to)); });
    return s;
  }
  // Builds a condition that compares a parameter when it is asked, not when it is made. The name
  // and wanted value are captured by value because the handler outlives this call.
  static StateTransitionConditionEventHandle BoolIs(const std::string& parameter, bool wanted) {
    return StateTransitionConditionEventHandle([parameter, wanted] {
      auto v = ParameterManager::Instance().GetBool(parameter);
      // A missing parameter has no value and fails both wanted values, so waiting for false is not
      // the same as waiting for a parameter that does not exist.
      return v.has_value() && *v == wanted;
    });
  }

  StateUpdate* pump = nullptr;
  std::vector<std::string> journal;
};

TEST_F(FSMStateMachineTest, AddStateSetsDefaultParentAndIgnoresRepeats) {
  StateMachine m("m");
  auto a = std::make_shared<State>("a");
  auto b = std::make_shared<State>("b");
  m.AddState(a);
  m.AddState(b);
  // The repeat and the null are ignored without an error: the count stays at 2, and the default
  // stays the first state added.
  m.AddState(a);
  m.AddState(nullptr);
  EXPECT_EQ(m.Default(), a);
  EXPECT_EQ(m.AllStates().size(), 2u);
  EXPECT_EQ(b->Parent(), &m);
}

TEST_F(FSMStateMachineTest, RemoveStateRefusesAbsentCurrentAndUnlisted) {
  StateMachine m("m");
  auto a = std::make_shared<State>("a");
  auto b = std::make_shared<State>("b");
  auto stranger = std::make_shared<State>("x");
  m.AddState(a);
  m.AddState(b);
  // Sets the current state directly, without starting the machine, which is enough to make a
  // refuse removal.
  m.Current(a);
  struct Case {
    const char* name;
    StatePtr state;
    bool removed;
  };
  // The order matters, because the cases share one machine: b is removed by the fourth, so the
  // fifth finds it no longer listed.
  for (const Case& c : {Case{"absent", nullptr, false}, Case{"current", a, false}, Case{"unlisted", stranger, false},
                        Case{"listed", b, true}, Case{"listed twice", b, false}}) {
    EXPECT_EQ(m.RemoveState(c.state), c.removed) << c.name;
  }
  // Removal clears the back pointer too, so b does not keep pointing at a machine that may go
  // before it does.
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(m.AllStates(), (std::vector<StatePtr>{a}));
}

TEST_F(FSMStateMachineTest, RemovedDefaultIsForgotten) {
  StateMachine m("m");
  auto a = std::make_shared<State>("a");
  auto b = std::make_shared<State>("b");
  m.AddState(a);
  m.AddState(b);
  // The machine has not started, so a is the default but not yet current and may be removed. The
  // remaining b is not promoted in its place.
  EXPECT_TRUE(m.RemoveState(a));
  EXPECT_EQ(m.Default(), nullptr);
  // Starting with no default enters nothing, and Current stays null.
  m.MachineStart();
  EXPECT_EQ(m.Current(), nullptr) << "a removed state is never entered";
}

TEST_F(FSMStateMachineTest, FindStateWithNameWarnsWhenMissing) {
  StateMachine m("m");
  auto a = std::make_shared<State>("a");
  m.AddState(a);
  // Opened before the successful search, to show that a hit logs nothing and that the one line
  // comes from the miss.
  LogCapture log;
  EXPECT_EQ(m.FindStateWithName("a"), a);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(m.FindStateWithName("ghost"), nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"未找到ghost名称的状态"}));
}

TEST_F(FSMStateMachineTest, TransitionListsIgnoreAbsentAndRepeatedEntries) {
  auto a = std::make_shared<State>("a");
  auto b = std::make_shared<State>("b");
  // No condition is needed here, since the transition is only stored and removed, never tested.
  auto t = std::make_shared<Transition>(a, b, nullptr);
  a->AddTransition(t);
  a->AddTransition(t);
  a->AddTransition(nullptr);
  EXPECT_EQ(a->StateTransitions().size(), 1u);
  EXPECT_TRUE(a->RemoveTransition(t));
  EXPECT_FALSE(a->RemoveTransition(t));

  // The any-state list of the machine follows the same rules: one entry per transition, and
  // removing an absent one gives false.
  StateMachine m("m");
  m.AddAnyStateTransition(t);
  m.AddAnyStateTransition(t);
  EXPECT_EQ(m.AnyStateTransitions().size(), 1u);
  EXPECT_TRUE(m.RemoveAnyStateTransition(t));
  EXPECT_FALSE(m.RemoveAnyStateTransition(nullptr));
}

TEST_F(FSMStateMachineTest, StartEntersDefaultAndPumpsChecksBeforeStateUpdate) {
  ParameterManager::Instance().AddBool("go", false);
  StateMachine m("m");
  // The machine has an enter event of its own, which fires before the default state is entered.
  m.OnStateEnter() += StateBaseEventHandle([this](IState* from) { journal.push_back("enter m<-" + NameOf(from)); });
  auto idle = Journaled("idle");
  auto run = Journaled("run");
  m.AddState(idle);
  m.AddState(run);
  // The two transitions wait for opposite values of one parameter, so at any moment just one of
  // them can hold and the machine settles after a single switch.
  idle->AddTransition(std::make_shared<Transition>(idle, run, BoolIs("go", true)));
  run->AddTransition(std::make_shared<Transition>(run, idle, BoolIs("go", false)));
  m.MachineStart();
  EXPECT_EQ(journal, (std::vector<std::string>{"enter m<-none", "enter idle<-none"}));

  journal.clear();
  // With go still false the check finds nothing to do, and the pump brings the one update of idle.
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"update idle"}));

  // The switch happens in the machine's check, which runs first in the pump; the state that
  // was left still gets this pump's update, the new one from the next pump on.
  journal.clear();
  ParameterManager::Instance().SetBool("go", true);
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"exit idle->run", "enter run<-idle", "update idle"}));
  journal.clear();
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"update run"}));
  EXPECT_EQ(m.Current(), run);
}

TEST_F(FSMStateMachineTest, ConditionOnMissingParameterIsFalse) {
  StateMachine m("m");
  auto a = Journaled("a");
  auto b = Journaled("b");
  m.AddState(a);
  m.AddState(b);
  // Both wanted values are tried. If a missing parameter were read as false, this first transition
  // would fire and the machine would leave a.
  a->AddTransition(std::make_shared<Transition>(a, b, BoolIs("missing", false)));
  a->AddTransition(std::make_shared<Transition>(a, b, BoolIs("missing", true)));
  m.MachineStart();
  LogCapture log;
  engine.Step();
  EXPECT_EQ(m.Current(), a);
  EXPECT_TRUE(log.Contains("没有名称为missing的bool参数,返回null"));
}

TEST_F(FSMStateMachineTest, FirstHoldingTransitionWins) {
  // With level at 2, the test for 3 fails, the test for 2 holds and leads to c, and the test for 1
  // would hold as well but comes too late. The list order decides, so stricter conditions belong
  // in front.
  ParameterManager::Instance().AddInt("level", 2);
  auto levelAtLeast = [](int32_t n) {
    return StateTransitionConditionEventHandle([n] { return ParameterManager::Instance().GetInt("level").value_or(0) >= n; });
  };
  StateMachine m("m");
  auto a = Journaled("a");
  auto b = Journaled("b");
  auto c = Journaled("c");
  for (auto& s : {a, b, c}) m.AddState(s);
  a->AddTransition(std::make_shared<Transition>(a, b, levelAtLeast(3)));
  a->AddTransition(std::make_shared<Transition>(a, c, levelAtLeast(2)));
  a->AddTransition(std::make_shared<Transition>(a, b, levelAtLeast(1)));
  m.MachineStart();
  engine.Step();
  EXPECT_EQ(m.Current(), c);
}

TEST_F(FSMStateMachineTest, AnyStateTransitionSwitchesFromItsFromState) {
  ParameterManager::Instance().AddBool("alarm", false);
  StateMachine m("m");
  auto a = Journaled("a");
  auto alarm = Journaled("alarm");
  m.AddState(a);
  m.AddState(alarm);
  // A transition that never holds stands first, to show that the search goes on past it.
  auto never = std::make_shared<Transition>(a, a, StateTransitionConditionEventHandle([] { return false; }));
  m.AddAnyStateTransition(never);
  // Each any-state transition still names the state it leaves; this one applies while a is
  // current.
  m.AddAnyStateTransition(std::make_shared<Transition>(a, alarm, BoolIs("alarm", true)));
  m.MachineStart();
  engine.Step();
  EXPECT_EQ(m.Current(), a);
  ParameterManager::Instance().SetBool("alarm", true);
  engine.Step();
  EXPECT_EQ(m.Current(), alarm) << "a later any-state transition is tested when the first does not hold";
}

TEST_F(FSMStateMachineTest, TransitionToAStateThatIsGoneIsSkipped) {
  StateMachine m("m");
  auto a = Journaled("a");
  m.AddState(a);
  // The target state is a temporary and the transition does not keep it alive, so it is gone when
  // this statement ends. The condition holds on each check, which leaves the missing target as the
  // one reason not to switch.
  auto t = std::make_shared<Transition>(a, Journaled("temporary"), StateTransitionConditionEventHandle([] { return true; }));
  a->AddTransition(t);
  m.MachineStart();
  engine.Step();
  EXPECT_EQ(m.Current(), a);
  // Switching to null is ignored too; the current state is not left.
  m.SwitchState(nullptr);
  EXPECT_EQ(m.Current(), a);
}

TEST_F(FSMStateMachineTest, StartWithoutPumpWarnsAndIsNeverPumped) {
  // The pump made in SetUp is freed by the Step that follows, so the member must not be used after
  // it.
  scene().Destroy(&pump->gameObject());
  engine.Step();
  StateMachine m("m");
  m.AddState(Journaled("a"));
  LogCapture log;
  m.MachineStart();
  EXPECT_TRUE(log.Contains("StateMachine m started without a StateUpdate in the scene"));
  // Starting without a pump may still enter the default state, so the journal is emptied to leave
  // just what a pump would add.
  journal.clear();
  engine.Step();
  EXPECT_TRUE(journal.empty());
}

TEST_F(FSMStateMachineTest, SecondStartIsRefused) {
  StateMachine m("m");
  m.AddState(Journaled("a"));
  m.MachineStart();
  LogCapture log;
  m.MachineStart();
  EXPECT_TRUE(log.Contains("MachineStart called again"));
  // Drops the line of the first start. A second subscription would show below as two updates in
  // one frame.
  journal.clear();
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"update a"})) << "subscribed once";
}

TEST_F(FSMStateMachineTest, MachineThatGoesLeavesThePump) {
  {
    StateMachine m("m");
    m.AddState(Journaled("a"));
    m.MachineStart();
    engine.Step();
  }
  journal.clear();
  engine.Step();
  EXPECT_TRUE(journal.empty());
  // The pump's event must hold no handler at all. One left behind would call into destroyed
  // objects on the next frame.
  EXPECT_FALSE(pump->updateEvent());
}

}  // namespace

// StateMachine (general): start, transition checks and switches.
#include "framework/fsm/fsm_state_machine.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "framework/fsm/state_update.h"

namespace OrvBasic::FSM {

// Drives a set of states from the update pump. MachineStart enters the machine and its first
// state, then subscribes its two transition checks and that state's update. When a check finds a
// condition that holds, SwitchState swaps the old state's update for the new one's, with the exit
// and enter events on either side of the change of _current. The destructor uses pumpedMachine_
// and pumpedState_ to take the subscriptions off again.
StateMachine::StateMachine(std::string name) : State(std::move(name)) {}

StateMachine::~StateMachine() {
  // Shared handles can keep a state alive after its machine, so its back pointer is cleared,
  // unless another machine has become its parent since.
  for (const StatePtr& s : allStates)
    if (s->Parent() == this) s->Parent(nullptr);
  if (StateUpdate* pump = StateUpdate::Instance()) {
    pump->updateEvent() -= pumpedState_;
    pump->updateEvent() -= pumpedMachine_;
  }
}

void StateMachine::AddState(StatePtr s) {
  if (!s || std::find(allStates.begin(), allStates.end(), s) != allStates.end()) return;
  if (!_default) _default = s;
  s->Parent(this);
  allStates.push_back(std::move(s));
}

bool StateMachine::RemoveState(const StatePtr& s) {
  if (!s || s == _current) return false;
  auto it = std::find(allStates.begin(), allStates.end(), s);
  if (it == allStates.end()) return false;
  s->Parent(nullptr);
  if (s == _default) _default = nullptr;
  allStates.erase(it);
  return true;
}

StatePtr StateMachine::FindStateWithName(const std::string& name) const {
  for (const StatePtr& s : allStates)
    if (s->StateName() == name) return s;
  engine::Log::Warning("未找到" + name + "名称的状态");
  return nullptr;
}

void StateMachine::MachineStart() {
  if (started_) {
    engine::Log::Warning("StateMachine " + stateName + ": MachineStart called again; ignored");
    return;
  }
  // Set before the enter event, so a handler that calls MachineStart again is refused.
  started_ = true;
  if (onStateEnter) onStateEnter(nullptr);
  // A Current set before the start wins over Default. With neither, the machine still runs, and an
  // any-state transition can give it a state.
  if (!_current) _current = _default;

  std::weak_ptr<bool> alive = alive_;
  onStateUpdate += StateEmptyEventHandle([this, alive] {
    if (!alive.expired()) CheckCurrentTransition();
  });
  // A separate subscription: a switch made by the first check does not stop this one from running
  // in the same pump.
  onStateUpdate += StateEmptyEventHandle([this, alive] {
    if (!alive.expired()) CheckAnyStateTransition();
  });
  StateUpdate* pump = StateUpdate::Instance();
  if (pump) {
    pump->updateEvent() += onStateUpdate;
    pumpedMachine_ = onStateUpdate;
  } else {
    engine::Log::Warning("StateMachine " + stateName + " started without a StateUpdate in the scene; it is not pumped");
  }

  if (StatePtr current = _current) {
    if (current->OnStateEnter()) current->OnStateEnter()(nullptr);
    // Looked up again because the enter handler may have changed which pump exists.
    pump = StateUpdate::Instance();
    if (pump && current->OnStateUpdate()) {
      pump->updateEvent() += current->OnStateUpdate();
      pumpedState_ = current->OnStateUpdate();
    }
  }
}

// A transition without a condition counts as not holding, so the checks pass over it.
bool StateMachine::Holds(ITransition& t) { return t.Condition() && t.Condition()(); }

void StateMachine::CheckCurrentTransition() {
  if (!_current) return;
  // A copy: a switch may change the list being walked.
  const std::vector<TransitionPtr> transitions = _current->StateTransitions();
  for (const TransitionPtr& t : transitions) {
    if (t && Holds(*t)) {
      SwitchState(t);
      return;
    }
  }
}

void StateMachine::CheckAnyStateTransition() {
  // Copied because conditions and switch handlers may edit the any-state list during the walk.
  const std::vector<TransitionPtr> transitions = anyStateTransitions;
  for (const TransitionPtr& t : transitions) {
    if (t && Holds(*t)) {
      SwitchState(t);
      return;
    }
  }
}

void StateMachine::AddAnyStateTransition(TransitionPtr t) { detail::AddUnique(anyStateTransitions, std::move(t)); }

bool StateMachine::RemoveAnyStateTransition(const TransitionPtr& t) {
  return detail::RemoveListed(anyStateTransitions, t);
}

void StateMachine::SwitchState(const TransitionPtr& t) {
  if (!t) return;
  // Strong handles, so both states outlive the handlers below even if one of them drops a state.
  const StatePtr from = t->From();
  const StatePtr to = t->To();
  // A transition whose states are gone leads nowhere.
  if (!from || !to) return;

  if (StateUpdate* pump = StateUpdate::Instance(); pump && from->OnStateUpdate()) pump->updateEvent() -= from->OnStateUpdate();
  if (from->OnStateExit()) from->OnStateExit()(to.get());
  // Exit handlers still see the old state as Current; enter handlers already see the new one.
  _current = to;
  if (to->OnStateEnter()) to->OnStateEnter()(from.get());
  pumpedState_ = nullptr;
  if (StateUpdate* pump = StateUpdate::Instance(); pump && to->OnStateUpdate()) {
    pump->updateEvent() += to->OnStateUpdate();
    pumpedState_ = to->OnStateUpdate();
  }
}

}  // namespace OrvBasic::FSM

// The interfaces of the general state machine: states with enter, exit and update events,
// machines (which are states themselves, so they nest) and transitions guarded by a condition.
//
// Ownership: a machine holds its states, a state holds its transitions, both by shared_ptr; a
// transition only names its two states (weakly), and a state knows its machine as Parent until
// it is removed or the machine goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/fsm/fsm_delegate.h"

namespace OrvBasic::FSM {

class IState;
class IStateMachine;
class ITransition;

// Enter gets the state that was left, exit the state about to be entered (none at the start).
using StateBaseEventHandle = Delegate<void(IState*)>;
using StateEmptyEventHandle = Delegate<void()>;
using StateTransitionConditionEventHandle = Delegate<bool()>;

using StatePtr = std::shared_ptr<IState>;
using TransitionPtr = std::shared_ptr<ITransition>;

class IState {
 public:
  virtual ~IState() = default;

  virtual const std::string& StateName() const = 0;
  // Each event is read (and may be combined in place: `OnStateEnter() += handler`) or replaced.
  virtual StateBaseEventHandle& OnStateEnter() = 0;
  virtual void OnStateEnter(StateBaseEventHandle value) = 0;
  virtual StateBaseEventHandle& OnStateExit() = 0;
  virtual void OnStateExit(StateBaseEventHandle value) = 0;
  virtual StateEmptyEventHandle& OnStateUpdate() = 0;
  virtual void OnStateUpdate(StateEmptyEventHandle value) = 0;
  virtual IStateMachine* Parent() const = 0;
  virtual void Parent(IStateMachine* value) = 0;
  virtual const std::vector<TransitionPtr>& StateTransitions() const = 0;
  virtual void AddTransition(TransitionPtr t) = 0;
  virtual bool RemoveTransition(const TransitionPtr& t) = 0;
};

class IStateMachine {
 public:
  virtual ~IStateMachine() = default;

  virtual StatePtr Current() const = 0;
  virtual void Current(StatePtr value) = 0;
  virtual StatePtr Default() const = 0;
  virtual void Default(StatePtr value) = 0;
  virtual const std::vector<StatePtr>& AllStates() const = 0;
  virtual void AddState(StatePtr s) = 0;
  virtual bool RemoveState(const StatePtr& s) = 0;
  virtual StatePtr FindStateWithName(const std::string& name) const = 0;
  virtual void MachineStart() = 0;
  virtual void CheckCurrentTransition() = 0;
  virtual void CheckAnyStateTransition() = 0;
  virtual const std::vector<TransitionPtr>& AnyStateTransitions() const = 0;
  virtual void AddAnyStateTransition(TransitionPtr t) = 0;
  virtual bool RemoveAnyStateTransition(const TransitionPtr& t) = 0;
  virtual void SwitchState(const TransitionPtr& t) = 0;
};

class ITransition {
 public:
  virtual ~ITransition() = default;

  // Null once the named state is gone.
  virtual StatePtr From() const = 0;
  virtual void From(const StatePtr& value) = 0;
  virtual StatePtr To() const = 0;
  virtual void To(const StatePtr& value) = 0;
  virtual StateTransitionConditionEventHandle& Condition() = 0;
  virtual void Condition(StateTransitionConditionEventHandle value) = 0;
};

}  // namespace OrvBasic::FSM

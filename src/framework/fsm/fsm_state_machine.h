// StateMachine (general): a machine of named states driven by the update pump (StateUpdate).
// Built by its owner (states, transitions, parameters), then started once with MachineStart;
// from then on every pump runs its transition checks and the current state's update. A machine
// is itself a state, so machines nest.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/fsm/fsm_state.h"

namespace OrvBasic::FSM {

class StateMachine : public State, public IStateMachine {
 public:
  explicit StateMachine(std::string name);
  // Takes what it put on the pump back off, so a machine that goes is never called again.
  ~StateMachine() override;
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  StatePtr Current() const override { return _current; }
  void Current(StatePtr value) override { _current = std::move(value); }
  StatePtr Default() const override { return _default; }
  void Default(StatePtr value) override { _default = std::move(value); }
  const std::vector<StatePtr>& AllStates() const override { return allStates; }

  // Ignores a null or already listed state; the first one added (while there is no Default)
  // becomes Default. Sets the state's Parent to this machine.
  void AddState(StatePtr s) override;
  // Refuses (false) a null state, the current state and a state not listed; a removed Default
  // leaves the machine without one.
  bool RemoveState(const StatePtr& s) override;
  // The first listed state named `name`, or null with the warning "未找到{name}名称的状态".
  StatePtr FindStateWithName(const std::string& name) const override;

  // Enters the machine and its current (or default) state and puts both on the pump. Needs a
  // StateUpdate in the scene; a second start is refused.
  void MachineStart() override;
  // Switches along the first transition of the current state whose condition holds.
  void CheckCurrentTransition() override;
  // Switches along the first any-state transition, in list order, whose condition holds.
  void CheckAnyStateTransition() override;
  const std::vector<TransitionPtr>& AnyStateTransitions() const override { return anyStateTransitions; }
  void AddAnyStateTransition(TransitionPtr t) override;
  bool RemoveAnyStateTransition(const TransitionPtr& t) override;
  // Leaves t.From (off the pump, exit event), makes t.To current (enter event, onto the pump).
  void SwitchState(const TransitionPtr& t) override;

  bool started() const { return started_; }

 private:
  static bool Holds(ITransition& t);

  StatePtr _current;
  StatePtr _default;
  std::vector<StatePtr> allStates;
  std::vector<TransitionPtr> anyStateTransitions;
  bool started_ = false;
  // What MachineStart put on the pump, and the state update this machine put there last.
  StateEmptyEventHandle pumpedMachine_;
  StateEmptyEventHandle pumpedState_;
  // Watched by the checks on the pump: they do nothing once the machine is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace OrvBasic::FSM

// State: a named state of the general state machine, with its enter, exit and update events
// and its outgoing transitions in the order they were added.
#pragma once

#include <string>
#include <vector>

#include "framework/fsm/fsm_interfaces.h"

namespace OrvBasic::FSM {

class State : public IState {
 public:
  explicit State(std::string name) : stateName(std::move(name)) {}

  const std::string& StateName() const override { return stateName; }
  StateBaseEventHandle& OnStateEnter() override { return onStateEnter; }
  void OnStateEnter(StateBaseEventHandle value) override { onStateEnter = std::move(value); }
  StateBaseEventHandle& OnStateExit() override { return onStateExit; }
  void OnStateExit(StateBaseEventHandle value) override { onStateExit = std::move(value); }
  StateEmptyEventHandle& OnStateUpdate() override { return onStateUpdate; }
  void OnStateUpdate(StateEmptyEventHandle value) override { onStateUpdate = std::move(value); }
  IStateMachine* Parent() const override { return parent; }
  void Parent(IStateMachine* value) override { parent = value; }
  const std::vector<TransitionPtr>& StateTransitions() const override { return transitions; }
  // Appends `t` unless it is null or already listed.
  void AddTransition(TransitionPtr t) override;
  // True when `t` was listed (and is now removed).
  bool RemoveTransition(const TransitionPtr& t) override;

 protected:
  std::string stateName;
  IStateMachine* parent = nullptr;
  StateBaseEventHandle onStateEnter;
  StateBaseEventHandle onStateExit;
  StateEmptyEventHandle onStateUpdate;
  std::vector<TransitionPtr> transitions;
};

namespace detail {
// Shared by states and machines (any-state transitions follow the same rules).
void AddUnique(std::vector<TransitionPtr>& list, TransitionPtr t);
bool RemoveListed(std::vector<TransitionPtr>& list, const TransitionPtr& t);
}  // namespace detail

}  // namespace OrvBasic::FSM

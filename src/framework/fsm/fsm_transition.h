// Transition: a guarded edge of the general state machine. It names its two states weakly, so
// a transition left pointing at a state that is gone reads From()/To() as null and is skipped.
#pragma once

#include <memory>

#include "framework/fsm/fsm_interfaces.h"

namespace OrvBasic::FSM {

class Transition : public ITransition {
 public:
  Transition(const StatePtr& from, const StatePtr& to, StateTransitionConditionEventHandle con)
      : _from(from), _to(to), condition(std::move(con)) {}

  StatePtr From() const override { return _from.lock(); }
  void From(const StatePtr& value) override { _from = value; }
  StatePtr To() const override { return _to.lock(); }
  void To(const StatePtr& value) override { _to = value; }
  StateTransitionConditionEventHandle& Condition() override { return condition; }
  void Condition(StateTransitionConditionEventHandle value) override { condition = std::move(value); }

 private:
  std::weak_ptr<IState> _from;
  std::weak_ptr<IState> _to;
  StateTransitionConditionEventHandle condition;
};

}  // namespace OrvBasic::FSM

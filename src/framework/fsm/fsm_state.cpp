// State: transition lists.
#include "framework/fsm/fsm_state.h"

#include <algorithm>

namespace OrvBasic::FSM {

namespace detail {

// Keeps transition lists free of nulls and duplicates, in the order of adding. State applies these
// rules to its outgoing transitions, StateMachine to its any-state ones; removal keeps the rest in
// order, which matters because earlier transitions win.
void AddUnique(std::vector<TransitionPtr>& list, TransitionPtr t) {
  if (!t || std::find(list.begin(), list.end(), t) != list.end()) return;
  list.push_back(std::move(t));
}

bool RemoveListed(std::vector<TransitionPtr>& list, const TransitionPtr& t) {
  auto it = std::find(list.begin(), list.end(), t);
  if (!t || it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace detail

void State::AddTransition(TransitionPtr t) { detail::AddUnique(transitions, std::move(t)); }

bool State::RemoveTransition(const TransitionPtr& t) { return detail::RemoveListed(transitions, t); }

}  // namespace OrvBasic::FSM

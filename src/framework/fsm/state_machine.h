// StateMachine<T> and StateBase<T>: the small machine the game runs on (bot behaviours,
// transform sequences, logic blocks). States are keyed by an id of type T and the owner steps
// the machine with OnUpdate at whatever rate it wants.
//
//   StateMachine<SkyhullAIState> fsm;
//   fsm.AddState(std::make_shared<AIIdle>(SkyhullAIState::Idle));
//   fsm.GoState(SkyhullAIState::Idle);
//   fsm.OnUpdate();
//
// States are shared: the machine holds them, the owner may keep its own handle, and a state
// stays alive while one of its own hooks runs even when that hook removes it or clears the
// machine. T needs ==, a copy and a default value (int, an enumeration, std::string).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/common/log_helper.h"
#include "framework/common/xdebug.h"

namespace OrvBasic::Common {

template <class T>
class StateMachine;

template <class T>
class StateBase {
 public:
  explicit StateBase(T id) : id_(std::move(id)) {}
  virtual ~StateBase() = default;
  StateBase(const StateBase&) = delete;
  StateBase& operator=(const StateBase&) = delete;

  // The machine that holds this state; null before it is added and after it is removed.
  StateMachine<T>* Machine() const { return machine_; }
  const T& Id() const { return id_; }

  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnEnd() {}
  virtual void OnClear() {}

 private:
  friend class StateMachine<T>;
  StateMachine<T>* machine_ = nullptr;
  T id_;
};

namespace detail {

template <class E>
concept HasToString = requires(const E& e) { std::string(ToString(e)); };

// The text of a state id in log lines: the number for integers, the enumerator's name for an
// enumeration that offers `ToString(e)` beside it (its number otherwise), a string as it is.
template <class T>
std::string StateIdText(const T& id) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(id));
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (HasToString<T>) {
      return std::string(ToString(id));
    } else {
      return std::to_string(static_cast<int64_t>(id));
    }
  } else {
    return std::to_string(id);
  }
}

}  // namespace detail

template <class T>
class StateMachine {
 public:
  using State = StateBase<T>;
  using StatePtr = std::shared_ptr<State>;

  StateMachine() = default;
  // States point back at their machine, so a machine is neither copied nor moved.
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;
  ~StateMachine() {
    for (auto& s : stateDic_)
      if (s->machine_ == this) s->machine_ = nullptr;
  }

  // The current state's id, or T's default value when there is none.
  T StateId() const { return curState_ ? curState_->Id() : T{}; }
  State* CurState() const { return curState_.get(); }

  // Stores `state` unless it is null or its id is taken (then the first one stays, and the
  // clash is logged on the SYS channel, 0x40000). True when stored.
  bool AddState(StatePtr state) {
    if (!state) return false;
    if (Find(state->Id())) {
      XDebug::Log("StateMachine Contains State:" + detail::StateIdText(state->Id()), LogHelper::SYS);
      return false;
    }
    state->machine_ = this;
    stateDic_.push_back(std::move(state));
    return true;
  }

  bool RemoveState(const State* state) { return state ? RemoveState(state->Id()) : false; }
  // Removing the current state leaves the machine without one; its OnEnd is not called.
  bool RemoveState(const T& id) {
    auto it = std::find_if(stateDic_.begin(), stateDic_.end(), [&](const StatePtr& s) { return s->Id() == id; });
    if (it == stateDic_.end()) return false;
    StatePtr removed = std::move(*it);
    stateDic_.erase(it);
    if (removed == curState_) curState_.reset();
    if (removed->machine_ == this) removed->machine_ = nullptr;
    return true;
  }

  // Leaves the current state (OnEnd) and enters the state of `id` (OnEnter). Going to the state
  // the machine is already in does nothing; an unknown id is logged on the PXX channel (1) and ignored.
  void GoState(const T& id) {
    StatePtr next = Find(id);
    if (!next) {
      XDebug::LogError("StateMachine no state:" + detail::StateIdText(id), LogHelper::PXX);
      return;
    }
    if (curState_ && curState_->Id() == id) return;
    const uint64_t serial = ++switchSerial_;
    if (StatePtr old = std::move(curState_)) {
      // The old state is already left while its OnEnd runs, so a GoState from inside OnEnd
      // starts from no state instead of leaving it a second time; that inner switch wins.
      old->OnEnd();
      if (switchSerial_ != serial) return;
      // OnEnd may have removed the target.
      next = Find(id);
      if (!next) return;
    }
    curState_ = next;
    next->OnEnter();
  }

  void OnUpdate() {
    // Held for the call: the state may remove itself or clear the machine from its update.
    if (StatePtr s = curState_) s->OnUpdate();
  }

  // Forgets the current state without calling its OnEnd.
  void ResetState() { curState_.reset(); }

  // OnClear on every state in the order they were added, then the machine is empty and has no
  // current state. No OnEnd is called.
  void Clear() {
    const std::vector<StatePtr> snapshot = stateDic_;
    for (const StatePtr& s : snapshot) s->OnClear();
    for (auto& s : stateDic_)
      if (s->machine_ == this) s->machine_ = nullptr;
    stateDic_.clear();
    curState_.reset();
  }

  // The stored state of `id`, or null.
  State* GetState(const T& id) const { return Find(id).get(); }
  size_t StateCount() const { return stateDic_.size(); }

 private:
  StatePtr Find(const T& id) const {
    for (const StatePtr& s : stateDic_)
      if (s->Id() == id) return s;
    return nullptr;
  }

  // In insertion order: states are few, and the order of Clear's walk is then the order the
  // owner built the machine in.
  std::vector<StatePtr> stateDic_;
  StatePtr curState_;
  uint64_t switchSerial_ = 0;
};

}  // namespace OrvBasic::Common

// Delegate<R(Args...)>: a multicast callable with value semantics, as the general state machine
// uses for its state events and its update pump. Combining (+=) appends the callables of the
// other delegate; removing (-=) takes out the last run of them; calling walks a snapshot in the
// order they were combined, so handlers may change the delegate while it runs. A delegate that
// returns a value answers the last callable's result (R{} when empty).
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace OrvBasic::FSM {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}  // NOLINT: `= nullptr` reads naturally

  // One callable. Copies of this delegate hold the same callable and so remove each other.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_null_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  Delegate(F&& f) {  // NOLINT: a lambda converts like a delegate literal
    auto fn = std::make_shared<const std::function<R(Args...)>>(std::forward<F>(f));
    if (*fn) entries_.push_back(std::move(fn));  // an empty function pointer adds nothing
  }

  // Holds at least one callable ("is set").
  explicit operator bool() const { return !entries_.empty(); }
  size_t size() const { return entries_.size(); }

  Delegate& operator+=(const Delegate& other) {
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
    return *this;
  }
  // Removes the last occurrence of `other`'s callables as one contiguous run; nothing when absent.
  Delegate& operator-=(const Delegate& other) {
    const auto& sub = other.entries_;
    if (sub.empty() || sub.size() > entries_.size()) return *this;
    for (size_t start = entries_.size() - sub.size() + 1; start-- > 0;) {
      if (std::equal(sub.begin(), sub.end(), entries_.begin() + static_cast<std::ptrdiff_t>(start))) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(start),
                       entries_.begin() + static_cast<std::ptrdiff_t>(start + sub.size()));
        break;
      }
    }
    return *this;
  }
  friend Delegate operator+(Delegate a, const Delegate& b) { return a += b; }
  friend Delegate operator-(Delegate a, const Delegate& b) { return a -= b; }

  friend bool operator==(const Delegate& a, const Delegate& b) { return a.entries_ == b.entries_; }

  R operator()(Args... args) const {
    const auto snapshot = entries_;
    if constexpr (std::is_void_v<R>) {
      for (const auto& f : snapshot) (*f)(args...);
    } else {
      R result{};
      for (const auto& f : snapshot) result = (*f)(args...);
      return result;
    }
  }

 private:
  std::vector<std::shared_ptr<const std::function<R(Args...)>>> entries_;
};

}  // namespace OrvBasic::FSM

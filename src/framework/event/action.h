// Action: a callable with identity, so the event bus (or a relay) can find a handler again and
// remove it. Actions bound to the same member function of the same object are equal however
// often they are made; an action made from a lambda or functor equals only its own copies.
//
// Lifetime rule: an action whose target (or owner) is an engine object (a component or a scene
// object) is never called once that object is gone; it reads as gone instead. Any other target
// is not tracked: its owner must remove the action before the target dies.
#pragma once

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace OrvBasic::Common {

namespace detail {

template <class M>
struct MethodTraits {
  static constexpr bool valid = false;
};
template <class R, class... P>
struct MethodTraits<void (R::*)(P...)> {
  static constexpr bool valid = true;
  using Class = R;
  using Params = std::tuple<std::remove_cvref_t<P>...>;
};
template <class R, class... P>
struct MethodTraits<void (R::*)(P...) const> : MethodTraits<void (R::*)(P...)> {
  using Class = const R;
};
template <class R, class... P>
struct MethodTraits<void (R::*)(P...) noexcept> : MethodTraits<void (R::*)(P...)> {};
template <class R, class... P>
struct MethodTraits<void (R::*)(P...) const noexcept> : MethodTraits<void (R::*)(P...) const> {};

// The engine id of a target, or none for an object the engine does not track.
template <class C>
engine::ObjectId EngineIdOf(const C* target) {
  if constexpr (std::is_base_of_v<engine::Object, C>) {
    return target ? static_cast<const engine::Object*>(target)->id() : engine::ObjectId{};
  } else {
    return {};
  }
}

inline bool EngineTargetAlive(engine::ObjectId id) { return !id || engine::ResolveObject(id) != nullptr; }

}  // namespace detail

template <class... Args>
class Action {
 public:
  // An absent action: it is never called and equals only another absent action.
  Action() = default;
  Action(std::nullptr_t) {}  // NOLINT: `= nullptr` reads naturally

  // `method` of `target`; equal to every other action made from the same object and method.
  template <class C, class M>
    requires detail::MethodTraits<M>::valid &&
             std::is_same_v<typename detail::MethodTraits<M>::Params, std::tuple<std::remove_cvref_t<Args>...>> &&
             std::is_convertible_v<C*, typename detail::MethodTraits<M>::Class*>
  Action(C* target, M method) {
    if (target && method) binding_ = std::make_shared<MemberBinding<M>>(target, detail::EngineIdOf(target), method);
  }

  // A plain callable (lambda, functor, function pointer). A function pointer is equal to the same
  // pointer; anything else has the identity of this action and its copies only.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Action> && !std::is_member_function_pointer_v<std::decay_t<F>> &&
             !std::is_null_pointer_v<std::decay_t<F>> && std::is_invocable_v<std::decay_t<F>&, Args...>)
  explicit Action(F&& f) {
    Bind(std::forward<F>(f), engine::ObjectId{});
  }

  // A callable that belongs to an engine object: never called once `owner` is gone.
  template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>> && std::is_invocable_v<std::decay_t<F>&, Args...>)
  Action(const engine::Object* owner, F&& f) {
    Bind(std::forward<F>(f), owner ? owner->id() : engine::ObjectId{});
  }

  // Bound to something (alive or not).
  explicit operator bool() const { return binding_ != nullptr; }
  // Bound, and its engine target (if any) still exists.
  bool Alive() const { return binding_ && binding_->Alive(); }

  // Calls the action when it is bound and alive; false when it was not called.
  bool Invoke(Args... args) const {
    if (!Alive()) return false;
    binding_->Call(std::forward<Args>(args)...);
    return true;
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

  friend bool operator==(const Action& a, const Action& b) {
    if (a.binding_ == b.binding_) return true;
    if (!a.binding_ || !b.binding_) return false;
    return a.binding_->Same(*b.binding_);
  }

 private:
  struct Binding {
    explicit Binding(engine::ObjectId id) : engineId(id) {}
    virtual ~Binding() = default;
    virtual void Call(Args... args) const = 0;
    virtual bool Same(const Binding& other) const { return this == &other; }
    bool Alive() const { return detail::EngineTargetAlive(engineId); }
    engine::ObjectId engineId;  // none: a target the engine does not track
  };

  template <class M>
  struct MemberBinding final : Binding {
    using Target = typename detail::MethodTraits<M>::Class;
    MemberBinding(Target* t, engine::ObjectId id, M m) : Binding(id), target(t), method(m) {}
    void Call(Args... args) const override { (target->*method)(std::forward<Args>(args)...); }
    bool Same(const Binding& other) const override {
      // Same class template instance means same target class and method signature.
      auto* o = dynamic_cast<const MemberBinding*>(&other);
      return o && o->target == target && o->method == method && o->engineId == this->engineId;
    }
    Target* target;
    M method;
  };

  template <class F>
  struct FunctorBinding final : Binding {
    FunctorBinding(F fn, engine::ObjectId id) : Binding(id), f(std::move(fn)) {}
    void Call(Args... args) const override { f(std::forward<Args>(args)...); }
    bool Same(const Binding& other) const override {
      if constexpr (std::is_pointer_v<F>) {
        auto* o = dynamic_cast<const FunctorBinding*>(&other);
        return o && o->f == f && o->engineId == this->engineId;
      } else {
        return this == &other;
      }
    }
    mutable F f;  // a mutable lambda may change its own captures when called
  };

  template <class F>
  void Bind(F&& f, engine::ObjectId owner) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Fn>) {
      if (!f) return;
    }
    binding_ = std::make_shared<FunctorBinding<Fn>>(Fn(std::forward<F>(f)), owner);
  }

  std::shared_ptr<const Binding> binding_;
};

}  // namespace OrvBasic::Common

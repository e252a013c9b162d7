// Tweeners: tweens of one value from wherever it stands when the tween starts to an end value,
// reached through an accessor that reads and writes the target and knows whether it is alive.
// (The package's own header, shared by the factories in tween.cpp and tween_ui.cpp.)
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/platform/log.h"
#include "engine/render/material.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tweens.h"

namespace engine {

// start + change × s for the value types a tween can carry; integers round to the nearest and
// saturate instead of overflowing.
template <class V>
struct TweenMath {
  using Change = V;
  static Change Diff(V from, V to) { return to - from; }
  static V At(V start, Change change, double s) { return start + change * static_cast<float>(s); }
};

template <class I>
struct TweenIntMath {
  using Change = double;
  static Change Diff(I from, I to) { return static_cast<double>(to) - static_cast<double>(from); }
  static I At(I start, Change change, double s) {
    double v = std::round(static_cast<double>(start) + change * s);
    if (!(v > static_cast<double>(std::numeric_limits<I>::lowest()))) return std::numeric_limits<I>::lowest();
    if (v >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
  }
};
template <>
struct TweenMath<int32_t> : TweenIntMath<int32_t> {};
template <>
struct TweenMath<int64_t> : TweenIntMath<int64_t> {};

template <class Access>
class PropertyTweener final : public TweenCore {
 public:
  using Value = typename Access::Value;
  using Math = TweenMath<Value>;

  PropertyTweener(Access access, Value end, float seconds) : access_(std::move(access)), end_(end) {
    duration = seconds;
  }
  bool TargetsAlive() const override { return access_.Alive(); }

 protected:
  bool Startup() override {
    if (!access_.Get(start_)) return false;
    change_ = Math::Diff(start_, end_);
    return true;
  }
  bool Apply(float eased, int64_t loopIndex) override {
    double s = eased;
    if (loopType == LoopType::Incremental) s += static_cast<double>(loopIndex);
    return access_.Set(Math::At(start_, change_, s));
  }

 private:
  Access access_;
  Value end_;
  Value start_{};
  typename Math::Change change_{};
};

// A property of a component, read and written through two plain functions.
template <class T, class V>
struct RefAccess {
  using Value = V;
  Ref<T> target;
  V (*get)(const T&);
  void (*set)(T&, V);

  bool Alive() const { return target.Get() != nullptr; }
  bool Get(V& out) const {
    T* t = target.Get();
    if (!t) return false;
    out = get(*t);
    return true;
  }
  bool Set(V v) const {
    T* t = target.Get();
    if (!t) return false;
    set(*t, v);
    return true;
  }
};

// A plain value behind a getter and a setter; alive as long as the tween (link it to an owner).
template <class V>
struct FunctionAccess {
  using Value = V;
  std::function<V()> get;
  std::function<void(V)> set;

  bool Alive() const { return true; }
  bool Get(V& out) const {
    out = get();
    return true;
  }
  bool Set(V v) const {
    set(v);
    return true;
  }
};

// A colour property of a material, whole or its alpha only; alive while the material is.
template <bool AlphaOnly>
struct MaterialAccess {
  using Value = std::conditional_t<AlphaOnly, float, Color>;
  std::weak_ptr<Material> material;
  std::string property;

  bool Alive() const { return !material.expired(); }
  bool Get(Value& out) const {
    auto m = material.lock();
    if (!m) return false;
    if constexpr (AlphaOnly) out = m->GetColor(property).a;
    else out = m->GetColor(property);
    return true;
  }
  bool Set(Value v) const {
    auto m = material.lock();
    if (!m) return false;
    if constexpr (AlphaOnly) m->SetColor(property, m->GetColor(property).WithAlpha(v));
    else m->SetColor(property, v);
    return true;
  }
};

// Negative, NaN and infinite durations become 0.
inline float TweenSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }

// Hands a new tween to the current engine's runner; an empty handle (and an error) without one.
inline TweenHandle AdoptTween(std::unique_ptr<TweenCore> tween, const char* what) {
  Tweens* runner = Tweens::Current();
  if (!runner) {
    Log::Error(std::string("Tween.") + what + ": no engine is running");
    return {};
  }
  return runner->Adopt(std::move(tween));
}

// A tween of one property of a component; an empty handle (and a warning) without a target.
template <class T, class V>
TweenHandle MakePropertyTween(const char* what, T* target, V (*get)(const T&), void (*set)(T&, V), V to,
                              float duration) {
  if (!target) {
    Log::Warning(std::string("Tween.") + what + ": no target");
    return {};
  }
  using Access = RefAccess<T, V>;
  return AdoptTween(std::make_unique<PropertyTweener<Access>>(Access{Ref<T>(target), get, set}, to, TweenSeconds(duration)),
                    what);
}

}  // namespace engine

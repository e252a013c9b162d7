// The tween factories for transforms, renderers, materials, cameras and plain values.
#include "engine/tween/tween.h"

#include <cmath>
#include <memory>

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweener.h"

namespace engine::Tween {

namespace {

// `axis` indexes both tables unchecked and must be 0, 1 or 2. The setters read the current scale
// and replace one component, so ScaleX and ScaleY can run on one transform at the same time.
TweenHandle ScaleAxis(const char* what, Transform* target, int axis, float to, float duration) {
  static constexpr float (*kGet[3])(const Transform&) = {
      [](const Transform& t) { return t.localScale().x; },
      [](const Transform& t) { return t.localScale().y; },
      [](const Transform& t) { return t.localScale().z; }};
  static constexpr void (*kSet[3])(Transform&, float) = {
      [](Transform& t, float v) { Vector3 s = t.localScale(); s.x = v; t.localScale(s); },
      [](Transform& t, float v) { Vector3 s = t.localScale(); s.y = v; t.localScale(s); },
      [](Transform& t, float v) { Vector3 s = t.localScale(); s.z = v; t.localScale(s); }};
  return MakePropertyTween<Transform, float>(what, target, kGet[axis], kSet[axis], to, duration);
}

// World and Local turn to a target orientation; OwnAxes turns by an amount from where the object
// stands.
enum class RotationMode { World, Local, OwnAxes };

// Rotations turn along a fixed axis (to) or about the object's own axes (by), so loops and
// Incremental stay exact however far they turn.
class RotationTweener final : public TweenCore {
 public:
  // `duration` belongs to TweenCore, so it is assigned in the body; a derived class cannot name a
  // base's member in its initializer list.
  RotationTweener(Transform* target, Vector3 euler, RotationMode mode, float seconds)
      : target_(target), euler_(euler), mode_(mode) {
    duration = seconds;
  }
  bool TargetsAlive() const override { return target_.Get() != nullptr; }

 protected:
  // Reads the starting rotation and, for the two absolute modes, reduces the way to the target to
  // one axis and one angle. Apply then only has to scale the angle.
  bool Startup() override {
    Transform* t = target_.Get();
    if (!t) return false;
    start_ = mode_ == RotationMode::World ? t->rotation() : t->localRotation();
    // A turn about the object's own axes uses the Euler angles directly and needs no axis or
    // angle.
    if (mode_ == RotationMode::OwnAxes) return true;
    // The delta satisfies delta * start = target, which is why Apply multiplies it on the left of
    // start_.
    Quaternion delta = Quaternion::Normalize(Quaternion::Euler(euler_) * Quaternion::Inverse(start_));
    if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};  // the short way round
    // Rounding can push w slightly above 1, where acos would return NaN.
    float half = std::acos(std::fmin(delta.w, 1.0f));
    float sinHalf = std::sin(half);
    // For a unit quaternion the vector part has length sin(half), so dividing by it gives a unit
    // axis. When start and target coincide that length is about zero, and angle_ and axis_ are
    // left as they were instead of being divided by it.
    if (sinHalf > 1e-6f) {
      angle_ = 2.0f * half * Mathf::Rad2Deg;
      axis_ = Vector3(delta.x, delta.y, delta.z) / sinHalf;
    }
    return true;
  }
  // Each call starts from start_ and not from the previous frame's rotation, so rounding errors do
  // not add up.
  bool Apply(float eased, int64_t loopIndex) override {
    Transform* t = target_.Get();
    if (!t) return false;
    double s = eased;
    // Incremental adds one whole turn per finished loop: with an angle of 90 degrees, loop index 2
    // and progress 0.5, s is 2.5 and the rotation 225 degrees.
    if (loopType == LoopType::Incremental) s += static_cast<double>(loopIndex);
    switch (mode_) {
      case RotationMode::World: t->rotation(Quaternion::AngleAxis(static_cast<float>(angle_ * s), axis_) * start_); break;
      case RotationMode::Local: t->localRotation(Quaternion::AngleAxis(static_cast<float>(angle_ * s), axis_) * start_); break;
      // The Euler angles are scaled before they become a quaternion, so amounts beyond a full turn
      // are kept. Multiplying on the right makes the turn relative to the object's own starting
      // axes.
      case RotationMode::OwnAxes: t->localRotation(start_ * Quaternion::Euler(euler_ * static_cast<float>(s))); break;
    }
    return true;
  }

 private:
  Ref<Transform> target_;
  Vector3 euler_;
  RotationMode mode_;
  Quaternion start_;
  Vector3 axis_ = Vector3::up();
  float angle_ = 0;
};

// A null target gives a warning and an empty handle; nothing is handed to the runner.
TweenHandle Rotation(const char* what, Transform* target, Vector3 euler, RotationMode mode, float duration) {
  if (!target) {
    Log::Warning(std::string("Tween.") + what + ": no target");
    return {};
  }
  return AdoptTween(std::make_unique<RotationTweener>(target, euler, mode, TweenSeconds(duration)), what);
}

// AlphaOnly also decides the type of `to`: Fade uses it with a plain alpha, Tint with a whole
// colour.
template <bool AlphaOnly>
TweenHandle MaterialProperty(const char* what, const MaterialPtr& material, std::string property,
                             typename MaterialAccess<AlphaOnly>::Value to, float duration) {
  if (!material) {
    Log::Warning(std::string("Tween.") + what + ": no material");
    return {};
  }
  using Access = MaterialAccess<AlphaOnly>;
  return AdoptTween(std::make_unique<PropertyTweener<Access>>(Access{material, std::move(property)}, to, TweenSeconds(duration)),
               what);
}

}  // namespace

TweenHandle Scale(Transform* target, Vector3 to, float duration) {
  return MakePropertyTween<Transform, Vector3>(
      "Scale", target, [](const Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.localScale(v); }, to, duration);
}

TweenHandle Scale(Transform* target, float uniform, float duration) {
  return Scale(target, Vector3(uniform, uniform, uniform), duration);
}

TweenHandle ScaleX(Transform* target, float to, float duration) { return ScaleAxis("ScaleX", target, 0, to, duration); }
TweenHandle ScaleY(Transform* target, float to, float duration) { return ScaleAxis("ScaleY", target, 1, to, duration); }
TweenHandle ScaleZ(Transform* target, float to, float duration) { return ScaleAxis("ScaleZ", target, 2, to, duration); }

TweenHandle Move(Transform* target, Vector3 to, float duration) {
  return MakePropertyTween<Transform, Vector3>(
      "Move", target, [](const Transform& t) { return t.position(); },
      [](Transform& t, Vector3 v) { t.position(v); }, to, duration);
}

TweenHandle LocalMove(Transform* target, Vector3 to, float duration) {
  return MakePropertyTween<Transform, Vector3>(
      "LocalMove", target, [](const Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 v) { t.localPosition(v); }, to, duration);
}

// Takes the shorter way: from 0 to 350 degrees about y the object turns 10 degrees backwards.
TweenHandle Rotate(Transform* target, Vector3 eulerTo, float duration) {
  return Rotation("Rotate", target, eulerTo, RotationMode::World, duration);
}

TweenHandle LocalRotate(Transform* target, Vector3 eulerTo, float duration) {
  return Rotation("LocalRotate", target, eulerTo, RotationMode::Local, duration);
}

// The amount is not reduced to the shorter way: 720 about y makes two full turns and ends in the
// starting orientation.
TweenHandle RotateBy(Transform* target, Vector3 eulerBy, float duration) {
  return Rotation("RotateBy", target, eulerBy, RotationMode::OwnAxes, duration);
}

TweenHandle Tint(SpriteRenderer* target, Color to, float duration) {
  return MakePropertyTween<SpriteRenderer, Color>(
      "Tint", target, [](const SpriteRenderer& r) { return r.color(); },
      [](SpriteRenderer& r, Color c) { r.color(c); }, to, duration);
}

// Puts the new alpha into the sprite's current colour at each step, so changes that other code
// makes to red, green and blue meanwhile are kept.
TweenHandle Fade(SpriteRenderer* target, float alpha, float duration) {
  return MakePropertyTween<SpriteRenderer, float>(
      "Fade", target, [](const SpriteRenderer& r) { return r.color().a; },
      [](SpriteRenderer& r, float a) { r.color(r.color().WithAlpha(a)); }, alpha, duration);
}

TweenHandle Tint(const MaterialPtr& material, std::string property, Color to, float duration) {
  return MaterialProperty<false>("Tint", material, std::move(property), to, duration);
}

TweenHandle Fade(const MaterialPtr& material, std::string property, float alpha, float duration) {
  return MaterialProperty<true>("Fade", material, std::move(property), alpha, duration);
}

TweenHandle FieldOfView(Camera* target, float to, float duration) {
  return MakePropertyTween<Camera, float>(
      "FieldOfView", target, [](const Camera& c) { return c.fieldOfView(); },
      [](Camera& c, float v) { c.fieldOfView(v); }, to, duration);
}

// type_identity_t keeps the two functions out of deduction, so V comes from `to` alone and lambdas
// convert to std::function. Were they deduced, passing a lambda would not compile.
template <Tweenable V>
TweenHandle To(std::type_identity_t<std::function<V()>> getter, std::type_identity_t<std::function<void(V)>> setter,
               V to, float duration) {
  if (!getter || !setter) {
    Log::Warning("Tween.To: a getter and a setter are needed");
    return {};
  }
  using Access = FunctionAccess<V>;
  return AdoptTween(std::make_unique<PropertyTweener<Access>>(Access{std::move(getter), std::move(setter)}, to, TweenSeconds(duration)),
               "To");
}

// The template's body is in this file, so other files can link only against the types instantiated
// here; a further value type needs its own line.
template TweenHandle To<float>(std::function<float()>, std::function<void(float)>, float, float);
template TweenHandle To<int32_t>(std::function<int32_t()>, std::function<void(int32_t)>, int32_t, float);
template TweenHandle To<int64_t>(std::function<int64_t()>, std::function<void(int64_t)>, int64_t, float);
template TweenHandle To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template TweenHandle To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template TweenHandle To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

// A sequence has to be owned by the running engine's tween runner, so without one the caller gets
// an empty Sequence and an error is logged.
Sequence NewSequence() {
  Tweens* runner = Tweens::Current();
  if (!runner) {
    Log::Error("Tween.NewSequence: no engine is running");
    return {};
  }
  return runner->AdoptSequence(std::make_unique<SequenceCore>());
}

}  // namespace engine::Tween

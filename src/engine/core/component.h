// Component: behaviour attached to a SceneObject, with the lifecycle the frame step drives:
// Awake (when added), OnEnable, Start (before its first update of any kind), FixedUpdate,
// Update, LateUpdate, OnDisable, OnDestroy, and the trigger callbacks.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Scene;

class Component : public Object {
 public:
  Component() = default;
  // A copy (used when a live object is instantiated) keeps the settings, not the identity.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  ~Component() override = default;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  // Enabled and its object active in the hierarchy: the state that gets updates.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }
  bool started() const { return started_; }
  // Set once the end-of-frame destruction of this component has begun (OnDisable/OnDestroy).
  bool destroying() const { return destroying_; }

  // Routines bound to this component: they stop when its object is destroyed or deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Trigger contacts of any collider on this object (delivered by the physics contact pass).
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class RoutineScheduler;

  // Recomputes activeAndEnabled_ and runs OnEnable/OnDisable on a change. `hierarchyChange`
  // is set when the object's activity caused it, which also stops the routines.
  void RefreshActiveState(bool hierarchyChange);

  SceneObject* owner_ = nullptr;  // the owning object; always outlives the component
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool destroying_ = false;
  // Which frame phases this component's class overrides, so the scene only walks those.
  uint8_t phases_ = 0;
  // Live routines this component owns (kept by the scheduler), so that deactivating one
  // that owns none costs nothing.
  uint32_t routineCount_ = 0;
};

namespace detail {
inline constexpr uint8_t kPhaseFixed = 1, kPhaseUpdate = 2, kPhaseLate = 4, kPhaseTrigger = 8;

// A class "wants" a phase when it (or a base other than Component) declares the hook; the
// member pointer's class type tells, with no virtual call and no unspecified comparison.
template <class T>
constexpr uint8_t PhasesOf() {
  uint8_t p = 0;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) p |= kPhaseFixed;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) p |= kPhaseUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) p |= kPhaseLate;
  if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>) p |= kPhaseTrigger;
  if (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>) p |= kPhaseTrigger;
  if (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>) p |= kPhaseTrigger;
  return p;
}
}  // namespace detail

}  // namespace engine

// Component state changes and routine ownership.
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"

namespace engine {

// Accessors forward to the owning object, while enabling and activity changes meet in
// RefreshActiveState, which fires the hooks only when the combined state flips. Routines are
// handed to the engine's scheduler, keyed by this component.
Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshActiveState(false);
}

void Component::RefreshActiveState(bool hierarchyChange) {
  bool now = enabled_ && awoken_ && !destroying_ && owner_->activeInHierarchy();
  if (now == activeAndEnabled_) return;
  // Stored before the hooks run, so a nested refresh from inside one compares against the new
  // state.
  activeAndEnabled_ = now;
  if (now) {
    OnEnable();
    if (!started_) owner_->scene().QueueStart(this);
  } else {
    // Deactivating the object ends its routines; disabling only the component does not.
    if (hierarchyChange) Engine::Get().routines().StopAll(this);
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  // Only the object's activity counts here: a disabled component on an active object can still
  // start routines.
  if (!owner_->activeInHierarchy() || destroying_) {
    Log::Warning("routine not started: object \"" + owner_->name() + "\" is inactive");
    return 0;
  }
  return Engine::Get().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Get().routines().Stop(id); }

void Component::StopAllRoutines() { Engine::Get().routines().StopAll(this); }

}  // namespace engine

// Delivering one callback to the components of an object that take it. Handlers may add,
// remove or destroy components and objects while they run: the list is taken first and each
// component is looked up again before its call.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine::ExecuteEvents {

template <class H>
bool HasHandler(const SceneObject& o) {
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled() && !c->destroying() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// Calls `fn(handler)` on every active component of `target` that is an H. True when any was.
template <class H, class Fn>
bool Execute(SceneObject* target, Fn&& fn) {
  if (!target) return false;
  std::vector<Ref<Component>> found;
  for (const auto& c : target->components())
    if (c->isActiveAndEnabled() && !c->destroying() && dynamic_cast<H*>(c.get())) found.emplace_back(c.get());
  for (const Ref<Component>& r : found)
    if (Component* c = r.Get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  return !found.empty();
}

// The first object at or above `start` with an active H, or null.
template <class H>
SceneObject* GetEventHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->parent())
    if (HasHandler<H>(*o)) return o;
  return nullptr;
}

// Executes on the first object at or above `start` that takes H; returns that object.
template <class H, class Fn>
SceneObject* ExecuteHierarchy(SceneObject* start, Fn&& fn) {
  SceneObject* target = GetEventHandler<H>(start);
  Ref<SceneObject> keep(target);
  if (target) Execute<H>(target, fn);
  return keep.Get();
}

}  // namespace engine::ExecuteEvents

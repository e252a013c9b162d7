// Scene: owns the root objects, walks components through the frame phases in creation order,
// and runs deferred destruction. One per engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

enum class TriggerEvent { Enter, Stay, Exit };

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;

  // A new active object with a plain transform (or the given transform type) under `parent`,
  // or at the root.
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr) {
    return CreateObject<Transform>(std::move(name), parent);
  }
  template <class TTransform>
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr) {
    SceneObject* o = AddObject(std::unique_ptr<SceneObject>(
                                   new SceneObject(*this, std::move(name), std::make_unique<TTransform>())),
                               parent);
    // Copies of this object get a transform of the same type (a RectTransform stays one).
    o->cloners_[0] = SceneObject::CloneFn<TTransform>();
    return o;
  }

  // A copy of `original` and its subtree: names, activity, layers, local poses and every
  // component whose class can be copied (a component that cannot is left out, with a warning).
  // References held by the copied components still point where the originals' did.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

  // Deferred to the end of the frame; `delaySeconds` of scaled time later when given.
  void Destroy(SceneObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  // Keeps a root object (and its subtree) through Clear.
  void DontDestroyOnLoad(SceneObject* object);
  // Destroys every root object that is not kept; the next frame starts on a clean scene.
  void Clear();
  // Destroys everything now, kept objects included, with the usual callbacks (engine shutdown).
  void Teardown();

  // The first active object with this name, depth first from the roots; "a/b" walks a path.
  // Find and FindObjectOfType(s) walk the scene: for set-up and tools, never per frame (what a
  // frame looks up comes from registries kept current on enable, disable and destroy).
  SceneObject* Find(std::string_view nameOrPath) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    ++walks_;
    for (const auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    ++walks_;
    std::vector<T*> out;
    for (const auto& r : roots_) {
      auto part = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  // How many times Find or FindObjectOfType(s) has walked this scene, for tests and --stats.
  uint64_t walkCount() const { return walks_; }
  size_t rootCount() const { return roots_.size(); }
  SceneObject* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }

  // While a build scope is open, components added anywhere get their Awake (and OnEnable)
  // only when the outermost scope closes, in creation order: a template's builder can set a
  // component's fields before it wakes, like a loaded object.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

  // Frame phases (the engine calls these in its one frame order).
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroys();

  // Sends a trigger callback to every enabled component of `object` that takes them.
  void SendTrigger(SceneObject& object, TriggerEvent event, Collider& other);

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  struct DelayedDestroy {
    Ref<SceneObject> object;
    double time;
  };

  SceneObject* AddObject(std::unique_ptr<SceneObject> object, Transform* parent);
  void Register(Component* c);
  void Wake(Component* c);
  void QueueStart(Component* c);
  void RunPhase(std::vector<Component*>& list, void (Component::*hook)());
  void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out);
  // Moves an owned object between parents' child lists (or the root list).
  std::unique_ptr<SceneObject> Detach(SceneObject* o);
  void AttachTo(std::unique_ptr<SceneObject> o, SceneObject* parent, size_t index);
  std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject* o);
  SceneObject* CloneTree(const SceneObject& original, Transform* parent);

  std::vector<std::unique_ptr<SceneObject>> roots_;
  // Components by phase, in creation order; entries of destroyed ones are dropped at flush.
  std::vector<Component*> fixed_, update_, late_;
  std::vector<Component*> startQueue_;
  std::vector<ObjectId> pendingObjects_;
  std::vector<ObjectId> pendingComponents_;
  std::vector<DelayedDestroy> delayed_;
  int buildDepth_ = 0;
  mutable uint64_t walks_ = 0;
  std::vector<Ref<Component>> unwoken_;
};

}  // namespace engine

// MonoFactoryBase<T>: a factory of pooled scene objects. It copies object templates by asset key
// into the scene, keeps idle copies per key (at most 1000 each) and lists what it handed out,
// so the owner can tear everything down with ClearAll.
//
// T is a component with a `ResPath` (a property ResPath(value) or a string field): the template
// key it was spawned from, written at every spawn. Idle objects are deactivated, not destroyed,
// and stay where they were (new copies are made at the scene root).
//
// Recycle takes back only objects this factory handed out and has not taken back yet: anything
// else is refused with a warning. An object recycled under another key than the one it was
// spawned from goes back to its own key's pool.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/vector.h"
#include "engine/platform/log.h"
#include "framework/pool/pool_manager.h"

namespace factory_detail {

template <class T>
concept HasResPathProperty = requires(T& t, const std::string& s) { t.ResPath(s); };
template <class T>
concept HasResPathField = requires(T& t, const std::string& s) { t.ResPath = s; };

template <class T>
concept Pooled = std::is_base_of_v<engine::Component, T> && (HasResPathProperty<T> || HasResPathField<T>);

template <class T>
void WriteResPath(T& obj, const std::string& path) {
  if constexpr (HasResPathProperty<T>) {
    obj.ResPath(path);
  } else {
    obj.ResPath = path;
  }
}

inline uint64_t IdKey(engine::ObjectId id) { return (static_cast<uint64_t>(id.serial) << 32) | id.index; }

// Destroy requested on it (or on a parent): it still answers, but dies at the end of the frame.
inline bool Doomed(const engine::SceneObject& o) { return o.destroyPending(); }

}  // namespace factory_detail

template <factory_detail::Pooled T>
class MonoFactoryBase {
 public:
  using Handle = engine::Ref<T>;
  static constexpr int32_t kIdleLimit = 1000;

  // The factory lives inside the engine run of `assets`.
  explicit MonoFactoryBase(engine::Assets& assets)
      : assets_(&assets),
        m_PoolManager(std::make_unique<OrvBasic::Common::PoolManager<std::string, Handle>>(
            [this](const std::string& key, std::function<void(Handle)> action) { ObjectCreatFunc(key, std::move(action)); },
            [this](const std::string& key, Handle obj) { ObjectDestroyFunc(key, std::move(obj)); })) {
    m_PoolManager->SetMaxLimit(kIdleLimit);
  }
  virtual ~MonoFactoryBase() = default;
  // The pools call back into this factory.
  MonoFactoryBase(const MonoFactoryBase&) = delete;
  MonoFactoryBase& operator=(const MonoFactoryBase&) = delete;

  // A new copy of template `key` handed to `action` when the template exists, has a T on its
  // root and `action` is given; otherwise nothing (and no stray copy is left in the scene).
  virtual void ObjectCreatFunc(const std::string& key, std::function<void(Handle)> action) {
    if (!action || !assets_->Has(key)) return;
    engine::SceneObject* copy = assets_->Instantiate(key, nullptr);
    if (!copy) return;
    T* component = copy->GetComponent<T>();
    if (!component) {
      copy->scene().Destroy(copy);
      return;
    }
    action(Handle(component));
  }
  virtual void ObjectDestroyFunc(const std::string& key, Handle obj) {
    (void)key;
    if (T* t = obj.Get()) t->gameObject().scene().Destroy(&t->gameObject());
  }

  // An idle object of `path`, or a new copy of its template; null when the template is missing
  // or has no T. Its ResPath is written and its object set active or inactive as asked.
  T* SpawnObject(const std::string& path, bool active) {
    if (!m_PoolManager) return nullptr;
    T* obj = m_PoolManager->Get(path).Get();
    // An idle object whose destruction is already under way is of no use: take the next.
    while (obj && factory_detail::Doomed(obj->gameObject())) obj = m_PoolManager->Get(path).Get();
    if (!obj) return nullptr;
    factory_detail::WriteResPath(*obj, path);
    // Listed before it is activated, so its OnEnable may already recycle it.
    ObjectList_.emplace_back(obj);
    ActiveList_.emplace_back(obj);
    keys_[factory_detail::IdKey(obj->id())] = path;
    obj->gameObject().SetActive(active);
    return obj;
  }
  // SpawnObject(path, true), placed at `position`.
  T* SpawnObject(const std::string& path, engine::Vector3 position) {
    T* obj = SpawnObject(path, true);
    if (!obj) return nullptr;
    obj->transform().position(position);
    obj->gameObject().SetActive(true);
    return obj;
  }

  // Gives `obj` back: off both lists, deactivated, and idle in the pool of the key it was spawned
  // from (destroyed instead when that pool already holds 1000).
  void Recycle(const std::string& path, T* obj) {
    if (!obj) {
      engine::Log::Warning("MonoFactoryBase: Recycle(\"" + path + "\") of an empty object; ignored");
      return;
    }
    const uint64_t idKey = factory_detail::IdKey(obj->id());
    auto it = std::find_if(ObjectList_.begin(), ObjectList_.end(), [&](const Handle& h) { return h.id() == obj->id(); });
    if (it == ObjectList_.end()) {
      engine::Log::Warning("MonoFactoryBase: Recycle(\"" + path + "\") of \"" + obj->gameObject().name() +
                           "\", which this factory has not handed out or already took back; ignored");
      return;
    }
    ObjectList_.erase(it);
    std::erase_if(ActiveList_, [&](const Handle& h) { return h.id() == obj->id(); });
    std::string key = path;
    if (auto k = keys_.find(idKey); k != keys_.end()) {
      key = std::move(k->second);
      keys_.erase(k);
    }
    if (key != path)
      engine::Log::Warning("MonoFactoryBase: \"" + obj->gameObject().name() + "\" recycled as \"" + path +
                           "\" but spawned from \"" + key + "\"; returned to \"" + key + "\"");
    obj->gameObject().SetActive(false);
    if (factory_detail::Doomed(obj->gameObject())) return;  // dies at the end of the frame anyway
    if (m_PoolManager) {
      m_PoolManager->Add(key, Handle(obj));
    } else {
      ObjectDestroyFunc(key, Handle(obj));  // no pools after Destroy(): nothing can keep it
    }
  }

  // Destroys every idle object and every object handed out; the lists are empty afterwards.
  void ClearAll() {
    if (m_PoolManager) m_PoolManager->ClearAll();
    std::vector<Handle> handedOut;
    handedOut.swap(ObjectList_);
    ActiveList_.clear();
    keys_.clear();
    for (const Handle& h : handedOut) ObjectDestroyFunc(std::string(), h);
  }

  // Destroys the idle objects and drops the pools: from now on nothing is spawned.
  void Destroy() {
    if (!m_PoolManager) return;
    m_PoolManager->ClearAll();
    m_PoolManager.reset();
  }

  // Every object handed out and not recycled (ones destroyed meanwhile are dropped on reading).
  const std::vector<Handle>& ObjectList() {
    PruneDead();
    return ObjectList_;
  }
  // The same objects: the set owners read as "live" (the live food count, for instance).
  const std::vector<Handle>& ActiveList() {
    PruneDead();
    return ActiveList_;
  }
  // Null after Destroy().
  OrvBasic::Common::PoolManager<std::string, Handle>* poolManager() { return m_PoolManager.get(); }

 private:
  void PruneDead() {
    // The owners read the lists many times a step; a handle can only have died if some object
    // was removed since the last prune (or the engine is another one).
    const engine::ObjectRegistry* registry = engine::ObjectRegistry::live();
    const uint64_t removals = engine::ObjectRegistry::removals();
    if (registry != nullptr && registry == prunedRegistry_ && removals == prunedRemovals_) return;
    prunedRegistry_ = registry;
    prunedRemovals_ = removals;
    auto dead = [](const Handle& h) { return h == nullptr; };
    for (const Handle& h : ObjectList_)
      if (dead(h)) keys_.erase(factory_detail::IdKey(h.id()));
    std::erase_if(ObjectList_, dead);
    std::erase_if(ActiveList_, dead);
  }

  engine::Assets* assets_;
  std::unique_ptr<OrvBasic::Common::PoolManager<std::string, Handle>> m_PoolManager;
  std::vector<Handle> ObjectList_;
  std::vector<Handle> ActiveList_;
  std::unordered_map<uint64_t, std::string> keys_;  // object id -> the key it was spawned from
  // What the last prune saw: the registry and its removal count.
  const engine::ObjectRegistry* prunedRegistry_ = nullptr;
  uint64_t prunedRemovals_ = 0;
};

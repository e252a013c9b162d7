// Scene: creation, the per-phase component walks and deferred destruction.
#include "engine/core/scene.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/platform/log.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() { Teardown(); }

void Scene::Teardown() {
  // Callbacks may create objects on the way out; a few rounds settle it.
  for (int round = 0; round < 8 && !roots_.empty(); ++round) {
    for (auto& r : roots_) r->dontDestroy_ = false;
    Clear();
    FlushDestroys();
  }
}

SceneObject* Scene::AddObject(std::unique_ptr<SceneObject> object, Transform* parent) {
  SceneObject* raw = object.get();
  SceneObject* parentObject = parent ? &parent->gameObject() : nullptr;
  AttachTo(std::move(object), parentObject, parentObject ? parentObject->childCount() : roots_.size());
  raw->activeInHierarchy_ = !parentObject || parentObject->activeInHierarchy();
  Register(raw->transform_);
  Wake(raw->transform_);
  return raw;
}

void Scene::Register(Component* c) {
  if (c->phases_ & detail::kPhaseFixed) fixed_.push_back(c);
  if (c->phases_ & detail::kPhaseUpdate) update_.push_back(c);
  if (c->phases_ & detail::kPhaseLate) late_.push_back(c);
}

void Scene::Wake(Component* c) {
  if (buildDepth_ > 0) {
    unwoken_.emplace_back(c);
    return;
  }
  // An object destroyed before it woke (a template whose builder failed) never wakes.
  if (c->awoken_ || c->destroying_ || c->owner_->destroyPending_) return;
  c->awoken_ = true;
  c->Awake();
  c->RefreshActiveState(false);
}

void Scene::QueueStart(Component* c) {
  if (c->queuedForStart_) return;
  c->queuedForStart_ = true;
  startQueue_.push_back(c);
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
  if (--scene_.buildDepth_ > 0) return;
  // Awake may add components; those wake at once (the scope is closed), so a plain loop does.
  auto pending = std::move(scene_.unwoken_);
  scene_.unwoken_.clear();
  for (auto& ref : pending)
    if (Component* c = ref.Get()) scene_.Wake(c);
}

void Scene::RunStarts() {
  // Starts may create components that are due too; the index loop picks them up.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    c->queuedForStart_ = false;
    if (c->started_ || c->destroying_ || !c->activeAndEnabled_) continue;  // requeued on enable
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void Scene::RunPhase(std::vector<Component*>& list, void (Component::*hook)()) {
  // Components added during the walk wait for the next one (they have not started yet).
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->started_ && c->activeAndEnabled_) (c->*hook)();
  }
}

void Scene::RunFixedUpdate() { RunPhase(fixed_, &Component::FixedUpdate); }
void Scene::RunUpdate() { RunPhase(update_, &Component::Update); }
void Scene::RunLateUpdate() { RunPhase(late_, &Component::LateUpdate); }

void Scene::SendTrigger(SceneObject& object, TriggerEvent event, Collider& other) {
  if (object.triggerComponents_ == 0) return;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (!(c->phases_ & detail::kPhaseTrigger) || !c->activeAndEnabled_) continue;
    switch (event) {
      case TriggerEvent::Enter: c->OnTriggerEnter(other); break;
      case TriggerEvent::Stay: c->OnTriggerStay(other); break;
      case TriggerEvent::Exit: c->OnTriggerExit(other); break;
    }
  }
}

void Scene::Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->destroyPending_) return;
  if (delaySeconds > 0) {
    delayed_.push_back({Ref<SceneObject>(object), Engine::Get().clock().time() + delaySeconds});
    return;
  }
  std::vector<SceneObject*> tree;
  CollectSubtree(object, tree);
  for (SceneObject* o : tree) o->destroyPending_ = true;
  pendingObjects_.push_back(object->id());
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  if (component == component->owner_->transform_) {
    Log::Warning("the transform of \"" + component->name() + "\" cannot be destroyed; destroy the object");
    return;
  }
  pendingComponents_.push_back(component->id());
}

void Scene::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  if (object->parent_) {
    Log::Warning("DontDestroyOnLoad keeps root objects only; \"" + object->name() + "\" keeps its root");
    object = &object->transform().root()->gameObject();
  }
  object->dontDestroy_ = true;
}

void Scene::Clear() {
  for (auto& r : roots_)
    if (!r->dontDestroy_) Destroy(r.get());
  delayed_.clear();
}

SceneObject* Scene::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  ++walks_;
  if (path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  if (slash != std::string_view::npos) {
    std::string_view head = path.substr(0, slash);
    for (const auto& r : roots_) {
      if (r->name() != head || !r->activeInHierarchy()) continue;
      Transform* t = r->transform().Find(path.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  // Depth first through active objects only.
  std::vector<SceneObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (o->name() == path) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

void Scene::CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (auto& c : o->children_) CollectSubtree(c.get(), out);
}

std::vector<std::unique_ptr<SceneObject>>& Scene::SiblingsOf(SceneObject* o) {
  return o->parent_ ? o->parent_->children_ : roots_;
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject* o) {
  auto& siblings = SiblingsOf(o);
  // From the back: the object moved is most often one just made (a pooled copy taking its
  // parent), and the root list holds every pooled object of a match.
  auto it = std::find_if(siblings.rbegin(), siblings.rend(), [o](const auto& p) { return p.get() == o; });
  if (it == siblings.rend()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  siblings.erase(std::next(it).base());
  o->parent_ = nullptr;
  return owned;
}

void Scene::AttachTo(std::unique_ptr<SceneObject> o, SceneObject* parent, size_t index) {
  if (!o) return;
  o->parent_ = parent;
  auto& siblings = parent ? parent->children_ : roots_;
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(o));
}

SceneObject* Scene::Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
  SceneObject* copy;
  {
    BuildScope scope(*this);
    copy = CloneTree(original, parent);
    if (worldPositionStays) {
      copy->transform().position(original.transform().position());
      copy->transform().rotation(original.transform().rotation());
    }
  }
  return copy;
}

SceneObject* Scene::CloneTree(const SceneObject& original, Transform* parent) {
  // The copy's transform is of the original's dynamic type when that type can be copied.
  std::unique_ptr<Transform> transform;
  if (auto* t = dynamic_cast<Transform*>(original.components_[0].get())) {
    auto clone = original.cloners_[0];
    transform = clone ? std::unique_ptr<Transform>(static_cast<Transform*>(clone(*t).release()))
                      : std::make_unique<Transform>(*t);
  }
  SceneObject* copy = AddObject(
      std::unique_ptr<SceneObject>(new SceneObject(*this, original.name_, std::move(transform))), parent);
  copy->cloners_[0] = original.cloners_[0];
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->SetActive(original.activeSelf_);
  for (size_t i = 1; i < original.components_.size(); ++i) {
    const Component& c = *original.components_[i];
    if (c.destroying_) continue;
    if (!original.cloners_[i]) {
      Log::Warning("a component of \"" + original.name_ + "\" cannot be copied and was left out of the copy");
      continue;
    }
    copy->Attach(original.cloners_[i](c), c.phases_, original.cloners_[i]);
  }
  for (const auto& child : original.children_) CloneTree(*child, &copy->transform());
  return copy;
}

void Scene::FlushDestroys() {
  double now = Engine::Get().clock().time();
  for (auto& d : delayed_) {
    if (d.time <= now) {
      if (SceneObject* o = d.object.Get()) Destroy(o);
      d.object = nullptr;
    }
  }
  std::erase_if(delayed_, [](const DelayedDestroy& d) { return d.object.id().serial == 0; });

  RoutineScheduler& routines = Engine::Get().routines();
  // OnDestroy may destroy more; each round handles what the last one asked for.
  for (int round = 0; round < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
    auto objectIds = std::move(pendingObjects_);
    auto componentIds = std::move(pendingComponents_);
    pendingObjects_.clear();
    pendingComponents_.clear();

    std::vector<Component*> dying;
    auto retire = [&](Component* c) {
      if (c->destroying_) return;
      c->destroying_ = true;
      if (c->activeAndEnabled_) {
        c->activeAndEnabled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      routines.StopAll(c);
      dying.push_back(c);
    };

    std::vector<Ref<Component>> singles;
    for (ObjectId id : componentIds)
      if (auto* c = dynamic_cast<Component*>(ResolveObject(id))) singles.emplace_back(c);
    for (auto& r : singles)
      if (Component* c = r.Get()) retire(c);

    std::vector<Ref<SceneObject>> tops;
    for (ObjectId id : objectIds)
      if (auto* o = dynamic_cast<SceneObject*>(ResolveObject(id))) tops.emplace_back(o);
    std::vector<SceneObject*> trees;
    for (auto& r : tops) {
      SceneObject* o = r.Get();
      if (!o) continue;
      std::vector<SceneObject*> tree;
      CollectSubtree(o, tree);
      for (SceneObject* node : tree)
        for (size_t i = 0; i < node->components_.size(); ++i) retire(node->components_[i].get());
      trees.insert(trees.end(), tree.begin(), tree.end());
    }

    // Drop every list entry before anything is freed.
    auto isDying = [](Component* c) { return c->destroying_; };
    std::erase_if(fixed_, isDying);
    std::erase_if(update_, isDying);
    std::erase_if(late_, isDying);
    std::erase_if(startQueue_, isDying);

    // Refs go null now, before any destructor runs.
    for (Component* c : dying) c->Unregister();
    for (SceneObject* o : trees) o->Unregister();

    // Lone components leave their objects; those of freed objects go with them.
    for (Component* c : dying) {
      SceneObject* owner = c->owner_;
      if (!owner->id()) continue;
      auto& list = owner->components_;
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == c) {
          if (c->phases_ & detail::kPhaseTrigger) --owner->triggerComponents_;
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
          owner->cloners_.erase(owner->cloners_.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      }
    }

    // Free each destroyed tree from its top; a top inside another destroyed tree goes with
    // that tree. Decide all of it before freeing anything.
    std::vector<SceneObject*> toFree;
    std::unordered_set<SceneObject*> chosen;  // a frame at full fleets frees hundreds
    for (auto& r : tops) {
      SceneObject* o = r.unsafePointer();
      bool insideAnother = false;
      for (SceneObject* p = o->parent_; p; p = p->parent_) insideAnother |= !p->id();
      if (!insideAnother && chosen.insert(o).second) toFree.push_back(o);
    }
    // Out of their sibling lists with one pass per list (a match ends with tens of thousands
    // of roots going at once), then freed in the order decided above.
    std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> owned;
    for (SceneObject* o : toFree) owned.emplace(o, nullptr);
    std::vector<std::vector<std::unique_ptr<SceneObject>>*> lists;
    for (SceneObject* o : toFree) {
      auto* list = &SiblingsOf(o);
      if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
    }
    for (auto* list : lists) {
      for (auto& entry : *list) {
        auto it = entry ? owned.find(entry.get()) : owned.end();
        if (it != owned.end()) it->second = std::move(entry);
      }
      std::erase_if(*list, [](const auto& entry) { return entry == nullptr; });
    }
    for (SceneObject* o : toFree) {
      o->parent_ = nullptr;
      owned[o].reset();
    }
  }
}

}  // namespace engine

// ShadowBase: following the target and the return to the shadow pool; ShadowUpdater: the one
// late walk over every enabled shadow.
#include "game/ships/shadow_base.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/ships/ship_context.h"
#include "game/ships/ship_factory.h"

// Both at the scene root, where local is world. Inline: the late walk moves thousands.
inline void ShadowUpdater::MoveAtRoot(Entry& e, engine::Transform& target) {
  const engine::Vector3 p = target.localPosition();
  const engine::Vector3 at(p.x, e.height, p.z);
  // The plane's rotation is already unit length: copied as it is.
  e.self->SetLocalPose(at, target.localRotation());
  e.targetVersion = target.localVersion();
  e.selfVersion = e.self->localVersion();
  e.written = true;
}

namespace {
// The current scene's updater; a Ref from an engine torn down reads as null.
engine::Ref<ShadowUpdater> g_updater;
}  // namespace

void ShadowBase::Init(engine::Transform* target) {
  Target = target;
  if (ShadowUpdater* updater = slot_ >= 0 ? g_updater.Get() : nullptr) {
    updater->Retarget(this);
  } else {
    UpdateShadow();
  }
  if (target == nullptr) return;
  transform().localScale(target->localScale() * 0.8f);
}

void ShadowBase::UpdateShadow() {
  engine::Transform* target = Target.Get();
  if (target == nullptr) return;
  engine::Vector3 p = target->position();
  transform().position(engine::Vector3(p.x, Height, p.z));
  transform().rotation(target->rotation());
}

void ShadowBase::Recycle() {
  Target = nullptr;
  if (ShadowUpdater* updater = slot_ >= 0 ? g_updater.Get() : nullptr) updater->Retarget(this);
  if (ShipFactory* factory = ShipContext::Factory()) factory->ShadowResFactory.Recycle(ResPath, this);
}

void ShadowBase::OnEnable() {
  if (ShadowUpdater* updater = ShadowUpdater::Get()) updater->Add(this);
}

void ShadowBase::OnDisable() {
  if (slot_ < 0) return;
  if (ShadowUpdater* updater = g_updater.Get()) updater->Remove(this);
  slot_ = -1;
}

ShadowUpdater* ShadowUpdater::Get() {
  if (ShadowUpdater* updater = g_updater.Get(); updater && !updater->destroying()) return updater;
  engine::Engine* engine = engine::Engine::TryGet();
  if (engine == nullptr) return nullptr;
  engine::Scene& scene = engine->scene();
  engine::SceneObject* holder = scene.CreateObject("ShadowUpdater");
  scene.DontDestroyOnLoad(holder);
  g_updater = holder->AddComponent<ShadowUpdater>();
  return g_updater.Get();
}

void ShadowUpdater::Add(ShadowBase* shadow) {
  if (shadow->slot_ >= 0) return;
  shadow->slot_ = static_cast<int32_t>(entries_.size());
  entries_.push_back({shadow, &shadow->transform(), shadow->Target, shadow->Height, 0, 0, false});
}

void ShadowUpdater::Remove(ShadowBase* shadow) {
  const int32_t slot = shadow->slot_;
  if (slot < 0 || static_cast<size_t>(slot) >= entries_.size() || entries_[slot].shadow != shadow) return;
  // Swap with the last: the order of the walk is not observable, each shadow reads only its
  // own target.
  entries_[slot] = entries_.back();
  entries_[slot].shadow->slot_ = slot;
  entries_.pop_back();
  shadow->slot_ = -1;
}

void ShadowUpdater::Retarget(ShadowBase* shadow) {
  const int32_t slot = shadow->slot_;
  if (slot < 0 || static_cast<size_t>(slot) >= entries_.size() || entries_[slot].shadow != shadow) return;
  Entry& e = entries_[slot];
  e.target = shadow->Target;
  e.height = shadow->Height;
  e.written = false;
  if (engine::Transform* target = e.target.Get()) Move(e, *target);
}

void ShadowUpdater::Move(Entry& e, engine::Transform& target) {
  if (target.parent() == nullptr && e.self->parent() == nullptr) {
    MoveAtRoot(e, target);
    return;
  }
  engine::Vector3 p = target.position();
  engine::Vector3 at(p.x, e.height, p.z);
  e.self->position(at);
  e.self->rotation(target.rotation());
  e.targetVersion = target.localVersion();
  e.selfVersion = e.self->localVersion();
  e.written = true;
}

void ShadowUpdater::LateUpdate() {
  const engine::ObjectRegistry* registry = engine::ObjectRegistry::live();
  const size_t n = entries_.size();
  constexpr size_t kAhead = 16;
  const size_t hot = engine::Transform::HotOffset();
  // A plain pointer: the pose stores below would otherwise have the list's pointer reloaded.
  Entry* const entries = entries_.data();
  // Moving a shadow makes and frees no object (a shadow at the root takes the inline move;
  // the general one only sets a pose).
  const engine::ObjectRegistry::AliveView alive =
      registry != nullptr ? registry->aliveView() : engine::ObjectRegistry::AliveView{nullptr, 0};
  for (size_t i = 0; i < n; ++i) {
    // The transforms lie apart in memory: ask for those a few entries ahead early.
    if (i + kAhead < n) {
      const Entry& next = entries[i + kAhead];
      next.self->Prefetch();
      // The target may be gone: its address is only handed to the prefetcher, never used.
      // Its local pose, version and parent are the transform's hot fields, one cache line in
      // the transform slab (a derived transform elsewhere may bring the rest on use).
      if (const auto* t = reinterpret_cast<const char*>(next.target.unsafePointer())) __builtin_prefetch(t + hot);
      if (registry != nullptr) registry->Prefetch(next.target.id());
    }
    Entry& e = entries[i];
    engine::Transform* target = e.target.unsafePointer();
    if (target == nullptr || !alive.IsAlive(e.target.id())) continue;
    // At the scene root a transform moves only through its own local values; under a parent
    // any ancestor may have moved it.
    if (target->knownAtRoot() && e.self->knownAtRoot()) {
      if (!e.written || target->localVersion() != e.targetVersion || e.self->localVersion() != e.selfVersion)
        MoveAtRoot(e, *target);
      continue;
    }
    Move(e, *target);
  }
}

void ShadowUpdater::OnDestroy() {
  for (Entry& e : entries_) e.shadow->slot_ = -1;
  entries_.clear();
}

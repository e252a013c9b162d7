// ShadowBase: a pooled ground shadow that follows its target at a fixed height, after all
// frame updates. ShadowUpdater moves every enabled shadow in one walk of a dense list, so a
// full match does not pay one late-update call (and its scattered reads) per shadow.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector.h"
#include "game/ships/res_mono_base.h"

class ShadowBase : public ResMonoBase {
 public:
  ShadowBase() = default;
  // A copy is a new shadow: it is on nobody's list yet.
  ShadowBase(const ShadowBase& o) : ResMonoBase(o), Target(o.Target), Height(o.Height) {}

  // Set through Init (the updater keeps its own copy of it while the shadow is enabled).
  engine::Ref<engine::Transform> Target;
  float Height = 0.05f;  // template value: the shadow's fixed height
  // Where the shadow was last placed: below its target, at Height. Read from the shadow's own
  // pose rather than kept beside it, so the late walk over thousands of shadows does not
  // write one more cache line per shadow each frame.
  engine::Vector3 targetPos() const { return transform().position(); }

  // Follows `target` (scale 0.8 of the target's local scale).
  void Init(engine::Transform* target);
  void UpdateShadow();
  // Stops following and returns to the shadow pool.
  void Recycle();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ShadowUpdater;
  int32_t slot_ = -1;  // index in the updater's list while enabled
};

// Moves every enabled shadow after the frame's updates. Made on demand, one per scene, on an
// object that outlives scene clears.
class ShadowUpdater : public engine::Component {
 public:
  ShadowUpdater() = default;
  ShadowUpdater(const ShadowUpdater&) = delete;

  // The scene's updater, made when there is none.
  static ShadowUpdater* Get();
  size_t count() const { return entries_.size(); }

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend class ShadowBase;

  struct Entry {
    ShadowBase* shadow;
    engine::Transform* self;
    engine::Ref<engine::Transform> target;
    float height;
    // The poses last written: while neither transform has changed since, the write would
    // give the same pose again.
    uint32_t targetVersion;
    uint32_t selfVersion;
    bool written;
  };

  void Add(ShadowBase* shadow);
  void Remove(ShadowBase* shadow);
  // The shadow's target or height changed: refresh its entry and move it now.
  void Retarget(ShadowBase* shadow);
  static void Move(Entry& e, engine::Transform& target);
  static void MoveAtRoot(Entry& e, engine::Transform& target);

  std::vector<Entry> entries_;
};

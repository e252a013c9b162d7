// ShadowBase: a pooled ground shadow that follows its target at a fixed height, after all
// frame updates.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector.h"
#include "game/flow/res_mono_base.h"

class ShadowBase : public ResMonoBase {
 public:
  engine::Ref<engine::Transform> Target;
  float Height = 0.05f;  // template value: the shadow's fixed height
  engine::Vector3 targetPos;

  // Follows `target` (scale 0.8 of the target's local scale).
  void Init(engine::Transform* target);
  void UpdateShadow();
  // Stops following and returns to the shadow pool.
  void Recycle();

  void LateUpdate() override;
};

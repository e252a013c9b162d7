// ParsystemRes: a pooled one-shot effect (the explosion). Each activation lives 2 s of game
// time, then goes back to the effect pool; each activation plays its particle burst.
#pragma once

#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/ships/res_mono_base.h"

class ParsystemRes : public ResMonoBase {
 public:
  static constexpr float kLifeTime = 2.0f;

  // The burst played at every activation; drawn only where a window exists.
  engine::Ref<engine::ParticleSystem> particles;

  void OnEnable() override;
  // Back to the effect pool, unless the game is in Over (the world is being torn down and
  // ClearAll destroys it) or no match factory exists.
  void Des();

 private:
  engine::Routine LiveThenRecycle();
};

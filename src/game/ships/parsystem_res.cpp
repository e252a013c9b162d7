// ParsystemRes: the effect's timed return to its pool.
#include "game/ships/parsystem_res.h"

#include "game/ships/ship_context.h"
#include "game/ships/ship_factory.h"

void ParsystemRes::OnEnable() {
  // A recycled effect may still wait from its last life: that wait must not cut this one short.
  StopAllRoutines();
  if (engine::ParticleSystem* burst = particles.Get()) burst->Play();
  StartRoutine(LiveThenRecycle());
}

engine::Routine ParsystemRes::LiveThenRecycle() {
  co_await engine::WaitForSeconds{kLifeTime};
  Des();
}

void ParsystemRes::Des() {
  if (ShipContext::Status() == SBGameStatus::GameStatus::Over) return;
  if (ShipFactory* factory = ShipContext::Factory()) factory->ParsystemResFactory.Recycle(ResPath, this);
}

// ParsystemRes: the effect's timed return to its pool.
#include "game/flow/parsystem_res.h"

#include "game/flow/factory_mgr.h"
#include "game/flow/game_main.h"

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
  GameMain* main = GameMain::Ins();
  if (main != nullptr && main->GameStatus == SBGameStatus::GameStatus::Over) return;
  if (FactoryMgr* factory = FactoryMgr::Current()) factory->ParsystemResFactory.Recycle(ResPath, this);
}

// ShadowBase: following the target and the return to the shadow pool.
#include "game/flow/shadow_base.h"

#include "game/flow/factory_mgr.h"

// Keeps a pooled shadow under its target: Init binds and sizes it once, LateUpdate moves it each
// frame, and Recycle drops the target before pooling. Later changes of the target's scale are not
// followed, and a vanished target leaves the shadow where it is.
void ShadowBase::Init(engine::Transform* target) {
  Target = target;
  if (target == nullptr) return;
  UpdateShadow();
  transform().localScale(target->localScale() * 0.8f);
}

void ShadowBase::UpdateShadow() {
  engine::Transform* target = Target.Get();
  if (target == nullptr) return;
  engine::Vector3 p = target->position();
  targetPos = engine::Vector3(p.x, Height, p.z);
  transform().position(targetPos);
  transform().rotation(target->rotation());
}

void ShadowBase::Recycle() {
  Target = nullptr;
  if (FactoryMgr* factory = FactoryMgr::Current()) factory->ShadowResFactory.Recycle(ResPath, this);
}

void ShadowBase::LateUpdate() {
  if (Target) UpdateShadow();
}

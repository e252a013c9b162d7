// SkinBase: material assignment and the return to the model pool.
#include "game/flow/skin_base.h"

#include "game/flow/factory_mgr.h"

void SkinBase::SetMaterial(const engine::MaterialPtr& material) {
  for (Renderer& r : renderers) r.material = material;
}

void SkinBase::Recycle() {
  transform().SetParent(nullptr);
  if (FactoryMgr* factory = FactoryMgr::Current()) factory->SkinResFactory.Recycle(ResPath, this);
}

// SkinBase: material assignment and the return to the model pool.
#include "game/ships/skin_base.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/ships/ship_context.h"
#include "game/ships/ship_factory.h"

void SkinBase::SetMaterial(const engine::MaterialPtr& material) {
  for (Renderer& r : renderers) r.material = material;
  // Inactive parts too: a model coloured in the pool must show its colour when it comes out.
  for (engine::MeshRenderer* drawn : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    drawn->material(material);
}

void SkinBase::Recycle() {
  transform().SetParent(nullptr);
  if (ShipFactory* factory = ShipContext::Factory()) factory->SkinResFactory.Recycle(ResPath, this);
}

// Builders of the flow's templates. Everything here is scenery: on the Scenery layer, which
// meets no other layer, so none of it ever reaches a ship's zones.
#include "game/flow/flow_templates.h"

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/ships/parsystem_res.h"
#include "game/ships/shadow_base.h"
#include "game/data/game_layers.h"

namespace {

engine::MaterialPtr MakeMaterial(const std::string& name, const std::string& shader, engine::Color color) {
  auto m = std::make_shared<engine::Material>(shader);
  m->name(name);
  m->color(color);
  return m;
}

// The looks of the scenery, one material each, shared by every copy.
struct SceneryLook {
  engine::MaterialPtr crown = MakeMaterial("Crown", "Standard", engine::Color(1.0f, 0.8f, 0.18f));
  engine::MaterialPtr wall = MakeMaterial("Wall", "Standard", engine::Color(0.62f, 0.66f, 0.75f));
  engine::MaterialPtr shadow = MakeMaterial("Shadow", "Unlit", engine::Color(0.0f, 0.0f, 0.0f, 0.3f));
  engine::MaterialPtr boom = MakeMaterial("BoomEff", "Particles", engine::Color(1.0f, 0.62f, 0.2f));
  // Meadow, desert and ice, in the order of the map table.
  engine::MaterialPtr grounds[FlowTemplates::kGroundCount] = {
      MakeMaterial("Ground0", "Standard", engine::Color(0.33f, 0.45f, 0.36f)),  // muted, so green fleets stand out
      MakeMaterial("Ground1", "Standard", engine::Color(0.9f, 0.76f, 0.5f)),
      MakeMaterial("Ground2", "Standard", engine::Color(0.46f, 0.58f, 0.7f)),  // deep enough for the white fleet
  };
};

engine::SceneObject* Scenery(engine::Scene& scene, engine::Transform* parent, const std::string& name) {
  engine::SceneObject* object = scene.CreateObject(name, parent);
  object->layer(GameLayers::Scenery);
  return object;
}

// The crown: a ring of five points, parented to the champion at (0, 0.4, 0) by the ship.
engine::SceneObject* BuildCrown(engine::Scene& scene, engine::Transform* parent, const SceneryLook& look) {
  engine::SceneObject* crown = Scenery(scene, parent, "Crown");
  engine::SceneObject* model = Scenery(scene, &crown->transform(), "CrownModel");
  model->transform().localScale(engine::Vector3(0.6f, 0.35f, 0.6f));
  model->AddComponent<engine::MeshRenderer>("crown", look.crown);
  return crown;
}

// One wall segment: a thin box the logic scales to the arc it covers and turns to the centre.
engine::SceneObject* BuildWall(engine::Scene& scene, engine::Transform* parent, const SceneryLook& look) {
  engine::SceneObject* wall = Scenery(scene, parent, "Wall");
  wall->AddComponent<engine::MeshRenderer>("wall", look.wall);
  auto* box = wall->AddComponent<engine::BoxCollider>(engine::Vector3(1, 1, 1));
  box->center(engine::Vector3(0, 0.5f, 0));
  return wall;
}

// A ground disc of unit radius in its own y-z plane: the logic scales it (1, r, r), so the
// root is turned a quarter about z to lay that plane flat on the world's x-z floor.

engine::SceneObject* BuildGround(engine::Scene& scene, engine::Transform* parent, int index, const SceneryLook& look) {
  engine::SceneObject* ground = Scenery(scene, parent, "Ground" + std::to_string(index));
  ground->transform().localEulerAngles(engine::Vector3(0, 0, 90));
  ground->AddComponent<engine::MeshRenderer>("ground_" + std::to_string(index), look.grounds[index]);
  return ground;
}

engine::SceneObject* BuildShadow(engine::Scene& scene, engine::Transform* parent, const SceneryLook& look) {
  engine::SceneObject* shadow = Scenery(scene, parent, "Shadow");
  shadow->AddComponent<engine::MeshRenderer>("shadow", look.shadow);
  auto* base = shadow->AddComponent<ShadowBase>();
  base->Height = FlowTemplates::kShadowHeight;
  return shadow;
}

engine::SceneObject* BuildBoomEff(engine::Scene& scene, engine::Transform* parent, const SceneryLook& look) {
  engine::SceneObject* boom = Scenery(scene, parent, "BoomEff");
  auto* particles = boom->AddComponent<engine::ParticleSystem>();
  particles->burstCount = 28;
  particles->emitPerUnit = 0.0f;
  particles->playOnEnable = false;  // the effect plays itself each time it comes out of the pool
  particles->lifetime = 0.7f;
  particles->speed = 4.0f;
  particles->size = 0.45f;
  particles->endSize = 0.1f;
  particles->gravity = 3.0f;
  particles->startColor = engine::Color(1.0f, 0.95f, 0.7f);
  particles->endColor = engine::Color(0.6f, 0.2f, 0.1f, 0.0f);
  particles->material(look.boom);
  boom->AddComponent<ParsystemRes>()->particles = particles;
  return boom;
}

}  // namespace

void RegisterFlowTemplates(engine::Assets& assets) {
  auto look = std::make_shared<const SceneryLook>();
  auto with = [look](engine::SceneObject* (*build)(engine::Scene&, engine::Transform*, const SceneryLook&)) {
    return [look, build](engine::Scene& scene, engine::Transform* parent) { return build(scene, parent, *look); };
  };
  assets.Register(FlowTemplates::kCrownPath, with(BuildCrown));
  assets.Register(FlowTemplates::kWallPath, with(BuildWall));
  for (int i = 0; i < FlowTemplates::kGroundCount; ++i) {
    assets.Register(FlowTemplates::kGroundPrefix + std::to_string(i), [i, look](engine::Scene& scene, engine::Transform* parent) {
      return BuildGround(scene, parent, i, *look);
    });
  }
  assets.Register(FlowTemplates::kShadowPath, with(BuildShadow));
  assets.Register(FlowTemplates::kBoomEffPath, with(BuildBoomEff));
}

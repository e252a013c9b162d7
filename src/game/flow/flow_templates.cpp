// Builders of the flow's templates. Everything here is scenery: on the Scenery layer, which
// meets no other layer, so none of it ever reaches a ship's zones.
#include "game/flow/flow_templates.h"

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/flow/parsystem_res.h"
#include "game/flow/shadow_base.h"
#include "game/ships/game_layers.h"

namespace {

engine::SceneObject* Scenery(engine::Scene& scene, engine::Transform* parent, const std::string& name) {
  engine::SceneObject* object = scene.CreateObject(name, parent);
  object->layer(GameLayers::Scenery);
  return object;
}

// The crown: a ring of five points, parented to the champion at (0, 0.4, 0) by the ship.
engine::SceneObject* BuildCrown(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* crown = Scenery(scene, parent, "Crown");
  engine::SceneObject* model = Scenery(scene, &crown->transform(), "CrownModel");
  model->transform().localScale(engine::Vector3(0.6f, 0.35f, 0.6f));
  return crown;
}

// One wall segment: a thin box the logic scales to the arc it covers and turns to the centre.
engine::SceneObject* BuildWall(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* wall = Scenery(scene, parent, "Wall");
  auto* box = wall->AddComponent<engine::BoxCollider>(engine::Vector3(1, 1, 1));
  box->center(engine::Vector3(0, 0.5f, 0));
  return wall;
}

// A ground disc of unit radius in its own y-z plane: the logic scales it (1, r, r), so the
// root is turned a quarter about z to lay that plane flat on the world's x-z floor.

engine::SceneObject* BuildGround(engine::Scene& scene, engine::Transform* parent, int index) {
  engine::SceneObject* ground = Scenery(scene, parent, "Ground" + std::to_string(index));
  ground->transform().localEulerAngles(engine::Vector3(0, 0, 90));
  return ground;
}

engine::SceneObject* BuildShadow(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* shadow = Scenery(scene, parent, "Shadow");
  auto* base = shadow->AddComponent<ShadowBase>();
  base->Height = FlowTemplates::kShadowHeight;
  return shadow;
}

engine::SceneObject* BuildBoomEff(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* boom = Scenery(scene, parent, "BoomEff");
  boom->AddComponent<ParsystemRes>();
  return boom;
}

}  // namespace

void RegisterFlowTemplates(engine::Assets& assets) {
  assets.Register(FlowTemplates::kCrownPath, BuildCrown);
  assets.Register(FlowTemplates::kWallPath, BuildWall);
  for (int i = 0; i < FlowTemplates::kGroundCount; ++i) {
    assets.Register(FlowTemplates::kGroundPrefix + std::to_string(i),
                    [i](engine::Scene& scene, engine::Transform* parent) { return BuildGround(scene, parent, i); });
  }
  assets.Register(FlowTemplates::kShadowPath, BuildShadow);
  assets.Register(FlowTemplates::kBoomEffPath, BuildBoomEff);
}

// The ship templates: host shell, player ship, child plane and skin models.
#include "game/ships/ship_templates.h"

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/ships/skin_base.h"
#include "game/data/game_layers.h"
#include "game/ships/name_label.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_child.h"
#include "game/ships/skyhull_player.h"
#include "game/ships/trigger_relay.h"

using engine::Vector3;

namespace {

constexpr float kBodyRadius = 0.5f;
constexpr float kChildRadius = 0.3f;
constexpr float kEatRadius = 1.5f;
constexpr float kLabelHeight = 1.5f;
// The hall camera looks at the ship from behind and above.
constexpr Vector3 kHallCameraSpot{0.0f, 6.0f, -10.0f};
// Relative to the ship's root: 3 units ahead along +z, and raised by 0.05 from the root's height.
constexpr Vector3 kMarkerSpot{0.0f, 0.05f, 3.0f};

// Parents the object as it is created, so the order of calls fixes the sub-object order. The layer
// is set on this object alone; each collider holder needs its own for the collision matrix to tell
// them apart.
engine::SceneObject* Child(engine::Scene& scene, engine::SceneObject& parent, const char* name, int32_t layer) {
  engine::SceneObject* o = scene.CreateObject(name, &parent.transform());
  o->layer(layer);
  return o;
}

// Adds the camera spot and the marker after the shell, which leaves the model holder as sub-object
// 0. The ship component already exists by then, so its two extra fields are filled here, before
// the template is handed back.
engine::SceneObject* BuildPlayer(engine::Scene& scene, engine::Transform* parent) {
  SkyhullShipParts parts;
  SkyhullPlayer* ship = BuildSkyhullShip<SkyhullPlayer>(scene, parent, "SkyhullPlayer", &parts);
  engine::SceneObject* spot = Child(scene, *parts.root, ShipTemplates::kCameraPos, GameLayers::Scenery);
  spot->transform().localPosition(kHallCameraSpot);
  ship->CameraPos = &spot->transform();
  engine::SceneObject* marker = Child(scene, *parts.root, ShipTemplates::kCatchColor, GameLayers::Scenery);
  marker->transform().localPosition(kMarkerSpot);
  auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
  sprite->sprite("catch_marker");
  ship->catchColorSP = sprite;
  return parts.root;
}

engine::SceneObject* BuildChildPlane(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = scene.CreateObject("SkyhullChild", parent);
  // The collider sits on the root here, so the root carries the plane's layer and the model holder
  // is mere Scenery. A host ship does the reverse: its body collider is on the holder.
  root->layer(GameLayers::ChildPlane);
  // The model holder first: the child's model and bank hang from sub-object 0.
  Child(scene, *root, ShipTemplates::kModelHolder, GameLayers::Scenery);
  auto* child = root->AddComponent<SkyhullChild>();
  root->AddComponent<engine::SphereCollider>(kChildRadius);
  auto* trail = root->AddComponent<engine::TrailRenderer>();
  trail->time(0.3f);
  trail->width(0.1f);
  child->trail = trail;
  return root;
}

// Returns a builder that runs later and may run many times. It owns its two strings, so the
// caller's temporaries may die, and its captures are const, so each run copies the mesh name and
// leaves it intact for the next.
engine::TemplateBuilder SkinModel(std::string name, std::string mesh) {
  return [name = std::move(name), mesh = std::move(mesh)](engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* root = scene.CreateObject(name, parent);
    root->layer(GameLayers::Scenery);
    auto* skin = root->AddComponent<SkinBase>();
    // The same mesh is entered twice, in this list and on the MeshRenderer below;
    // SkinBase::SetMaterial later writes the material to both.
    skin->renderers.push_back({mesh, nullptr});
    // Drawn with no material until the ship puts its colour on it (SkinBase::SetMaterial).
    root->AddComponent<engine::MeshRenderer>(mesh);
    return root;
  };
}

}  // namespace

// The root gets no layer here: body, eating zone and searchlight each sit on their own sub-object
// with their own layer, so each one's collision pairs are set separately. The holder must stay the
// first child created.
SkyhullShipParts BuildSkyhullShipParts(engine::Scene& scene, engine::Transform* parent, const std::string& name) {
  SkyhullShipParts parts;
  parts.root = scene.CreateObject(name, parent);

  engine::SceneObject* holder = Child(scene, *parts.root, ShipTemplates::kModelHolder, GameLayers::ShipBody);
  parts.modelHolder = &holder->transform();
  parts.body = holder->AddComponent<engine::SphereCollider>(kBodyRadius);

  engine::SceneObject* eat = Child(scene, *parts.root, ShipTemplates::kFoodZone, GameLayers::EatZone);
  parts.eatZone = eat->AddComponent<engine::SphereCollider>(kEatRadius);
  parts.eatZone->isTrigger(true);
  TriggerRelay::Add(*eat);

  engine::SceneObject* zone = Child(scene, *parts.root, ShipTemplates::kShooterZone, GameLayers::Searchlight);
  // A unit box reaching forward from the ship: the zone's local scale is its width, height
  // and length.
  parts.searchlight = zone->AddComponent<engine::BoxCollider>(Vector3::one());
  // Moves the box from z -0.5..0.5 to 0..1, so scaling stretches it only forward. With a local
  // scale of (2, 1, 8) it covers x -1..1 and z 0..8; centred on the ship, half its length would
  // lie behind.
  parts.searchlight->center(Vector3(0.0f, 0.0f, 0.5f));
  parts.searchlight->isTrigger(true);
  TriggerRelay::Add(*zone);

  engine::SceneObject* label = Child(scene, *parts.root, ShipTemplates::kNickName, GameLayers::Scenery);
  label->transform().localPosition(Vector3(0.0f, kLabelHeight, 0.0f));
  parts.nickName = label->AddComponent<NameLabel>();
  return parts;
}

void WireSkyhullShip(SkyhullBase& ship, const SkyhullShipParts& parts) {
  ship.SkyhullCollider = parts.body;
  ship.FoodCollider = parts.eatZone;
  ship.shooterCollider = parts.searchlight;
  ship.texNickName = parts.nickName;
  // Takes the size from the ship as it is now, so shootterColliderScale must hold its value before
  // wiring; this call does not follow later changes to it.
  if (parts.searchlight) parts.searchlight->transform().localScale(ship.shootterColliderScale);
}

void RegisterShipTemplates(engine::Assets& assets) {
  // Without an engine the collision matrix is left alone, but the templates are still registered.
  if (engine::Engine* e = engine::Engine::TryGet()) GameLayers::Apply(e->physics());
  assets.Register(ShipTemplates::kPlayerPath, BuildPlayer);
  assets.Register(ShipTemplates::kChildPath, BuildChildPlane);
  // One host and one child model per row, with the row number ending both key and mesh name: row 2
  // gives "Game/Skin/Skyhull2" with mesh "plane_host_2". Raising kSkinCount needs meshes for the
  // new rows.
  for (int32_t i = 0; i < ShipTemplates::kSkinCount; ++i) {
    const std::string n = std::to_string(i);
    assets.Register(ShipTemplates::kSkinPrefix + n, SkinModel("Skyhull" + n, "plane_host_" + n));
    assets.Register(ShipTemplates::kSkinChildPrefix + n, SkinModel("SkyhullChild" + n, "plane_child_" + n));
  }
}

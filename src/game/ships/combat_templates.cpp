// The bullet and food templates.
#include "game/ships/combat_templates.h"

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/ships/bullet_base.h"
#include "game/ships/bullet_renderers.h"
#include "game/ships/food_base.h"
#include "game/data/game_layers.h"

using engine::Color;
using engine::MaterialPtr;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The template's own materials, shared by every copy: a colour index replaces them at once.
struct FoodLook {
  MaterialPtr coin;
  MaterialPtr particles;
};
// One look is made per bullet skin and copied into that skin's builder: the bullets built from it
// share the two materials, while the sizes are plain numbers.
struct BulletLook {
  MaterialPtr body;
  MaterialPtr trail;
  Vector3 bodyScale;
  float trailWidth;
};

MaterialPtr MakeMaterial(const std::string& name, const std::string& shader, Color color) {
  auto m = std::make_shared<engine::Material>(shader);
  m->name(name);
  m->color(color);
  return m;
}

// The layer is set on each child explicitly, so every caller passes the same layer its root has.
SceneObject* MakeChild(engine::Scene& scene, const char* name, engine::Transform& parent, int32_t layer) {
  SceneObject* obj = scene.CreateObject(name, &parent);
  obj->layer(layer);
  return obj;
}

// The engine renderer that draws a CombatMeshRenderer, following the material the game gives
// that record (a colour index swaps it at any time).
void DrawMesh(SceneObject& obj, CombatMeshRenderer& record) {
  auto* drawn = obj.AddComponent<engine::MeshRenderer>(record.mesh, record.material());
  // The record is held through a weak reference: once it is destroyed the lambda does nothing and
  // the renderer keeps its last material.
  drawn->syncFrom([source = engine::Ref<CombatMeshRenderer>(&record)](engine::MeshRenderer& self) {
    if (CombatMeshRenderer* r = source.Get()) self.material(r->material());
  });
}

// The engine particles of an emitter record: its start colour and resets, the particle
// renderer's material, and (when given) emission only while `emitWhile` is active, as the
// food's particles fly with its trail.
engine::ParticleSystem* DrawParticles(SceneObject& obj, CombatParticleSystem& emitter, CombatMeshRenderer& look,
                                      engine::Component* emitWhile) {
  auto* ps = obj.AddComponent<engine::ParticleSystem>();
  ps->emitPerUnit = 2.5f;
  ps->lifetime = 0.35f;
  ps->speed = 0.6f;
  ps->size = 0.14f;
  ps->playOnEnable = false;
  // `gated` is captured apart from `gate` because a null gate is ambiguous later: it means either
  // that no gate was asked for or that the gate component has since been destroyed. `clears`
  // starts at the emitter's present count, so only resets made after this point count, and the
  // lambda is mutable because it remembers the last count it saw.
  ps->syncFrom([source = engine::Ref<CombatParticleSystem>(&emitter), renderer = engine::Ref<CombatMeshRenderer>(&look),
                gate = engine::Ref<engine::Component>(emitWhile), gated = emitWhile != nullptr,
                clears = emitter.clearCount()](engine::ParticleSystem& self) mutable {
    if (CombatParticleSystem* e = source.Get()) {
      self.startColor = e->startColor();
      // Ends on the same colour at zero alpha, so particles fade out without shifting hue.
      self.endColor = e->startColor().WithAlpha(0.0f);
      // The record only counts its resets, and a changed count is the signal. Two Clear calls
      // between syncs move it from 0 to 2 and cause one clear here.
      if (e->clearCount() != clears) {
        clears = e->clearCount();
        self.Clear();
      }
    }
    if (CombatMeshRenderer* r = renderer.Get()) self.material(r->material());
    if (gated) {
      // A destroyed gate stops emission just as a disabled one does. Without a gate, `emitting` is
      // left as it was.
      engine::Component* g = gate.Get();
      self.emitting = g != nullptr && g->isActiveAndEnabled();
    }
  });
  return ps;
}

SceneObject* BuildFood(engine::Scene& scene, engine::Transform* parent, const FoodLook& look) {
  using namespace CombatTemplates;
  // The eating zone recognises food by the "Food" prefix of the object's name.
  SceneObject* root = scene.CreateObject("FoodBase", parent);
  root->layer(GameLayers::Food);
  auto* food = root->AddComponent<FoodBase>();
  root->AddComponent<engine::SphereCollider>(kFoodColliderRadius);

  SceneObject* holder = MakeChild(scene, kCoinHolder, root->transform(), GameLayers::Food);
  SceneObject* coin = MakeChild(scene, kCoin, holder->transform(), GameLayers::Food);
  coin->transform().localScale(FoodBase::kCoinScale);
  auto* coinRender = coin->AddComponent<CombatMeshRenderer>("coin");
  coinRender->material(look.coin);
  DrawMesh(*coin, *coinRender);

  SceneObject* trailObj = MakeChild(scene, kTrail, root->transform(), GameLayers::Food);
  auto* trail = trailObj->AddComponent<engine::TrailRenderer>();
  trail->time(0.2f);
  trail->width(0.12f);
  // Shares the coin's material, so trail and coin start out in the same colour.
  trail->material(look.coin);

  SceneObject* ps = MakeChild(scene, kParticles, root->transform(), GameLayers::Food);
  auto* foodParticles = ps->AddComponent<CombatParticleSystem>();
  auto* psRender = ps->AddComponent<CombatMeshRenderer>("particle");
  psRender->material(look.particles);
  DrawParticles(*ps, *foodParticles, *psRender, trail);

  // The food gets the CombatMeshRenderer records, not the engine renderers: DrawMesh and
  // DrawParticles copy the material from the record, so one set directly on the engine side would
  // be overwritten at the next sync.
  food->Coin = &coin->transform();
  food->coinRender = coinRender;
  food->psRender = psRender;
  food->trailRender = trail;
  return root;
}

SceneObject* BuildBullet(engine::Scene& scene, engine::Transform* parent, const BulletLook& look) {
  using namespace CombatTemplates;
  SceneObject* root = scene.CreateObject("Bullet", parent);
  root->layer(GameLayers::Bullet);
  auto* bullet = root->AddComponent<BulletBase>();
  auto* trail = root->AddComponent<engine::TrailRenderer>();
  // A tracer: a long bright streak behind a stretched body, readable at the match's distance.
  trail->time(0.3f);
  trail->width(look.trailWidth);
  trail->material(look.trail);

  SceneObject* body = MakeChild(scene, kBody, root->transform(), GameLayers::Bullet);
  // Only the body child is stretched, so the trail and particles keep their own scale. The long
  // axis is z, the forward axis that BulletBase turns towards its target.
  body->transform().localScale(look.bodyScale);
  auto* mesh = body->AddComponent<CombatMeshRenderer>("bullet");
  mesh->material(look.body);
  DrawMesh(*body, *mesh);

  SceneObject* ps = MakeChild(scene, kParticles, root->transform(), GameLayers::Bullet);
  auto* particles = ps->AddComponent<CombatParticleSystem>();
  auto* psRender = ps->AddComponent<CombatMeshRenderer>("particle");
  psRender->material(look.trail);
  // No gate: a bullet's particles do not depend on its trail being enabled.
  DrawParticles(*ps, *particles, *psRender, nullptr);

  // BulletBase reaches its drawn parts only through these four references and tests each before
  // use, so one left unset would silently miss its recolouring and, for the trail and emitter, its
  // clearing on return to the pool.
  bullet->trailRen = trail;
  bullet->trailPs = particles;
  bullet->psRenderer = psRender;
  bullet->meshRenderer = mesh;
  return root;
}

}  // namespace

// The materials are made once here, and the builders capture the looks by value because they run
// after this function has returned. The captured pointers keep the materials alive, and SetColor
// on a bullet swaps that bullet's pointers without altering the shared material.
void RegisterCombatTemplates(engine::Assets& assets) {
  const FoodLook food{MakeMaterial("FoodCoin", "Standard", Color(1.0f, 0.82f, 0.2f)),
                      MakeMaterial("FoodParticles", "Unlit", Color(1.0f, 0.9f, 0.5f, 0.8f))};
  assets.Register(CombatTemplates::kFoodPath,
                  [food](engine::Scene& scene, engine::Transform* parent) { return BuildFood(scene, parent, food); });

  for (int32_t i = 0; i < CombatTemplates::kBulletCount; ++i) {
    // Later skins fire slightly longer, thicker bullets; the colour always comes from the ship.
    const float grow = 1.0f + 0.1f * static_cast<float>(i);
    // Index 0 gives a body of 0.2 by 0.2 by 0.8 and a trail width of 0.22; index 1 grows by 1.1 to
    // 0.22 by 0.22 by 0.88 and 0.242.
    const BulletLook look{MakeMaterial("Bullet" + std::to_string(i), "Unlit", Color::white()),
                          MakeMaterial("BulletTrail" + std::to_string(i), "Unlit", Color::white().WithAlpha(0.6f)),
                          Vector3(0.2f * grow, 0.2f * grow, 0.8f * grow), 0.22f * grow};
    // The key is the prefix followed by the index counted from 0, so code that asks for a bullet
    // must build the same string.
    assets.Register(CombatTemplates::kBulletPrefix + std::to_string(i),
                    [look](engine::Scene& scene, engine::Transform* parent) { return BuildBullet(scene, parent, look); });
  }
}

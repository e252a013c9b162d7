// FireEffects: searchlight beams, bursts and the camera shake.
#include "game/flow/fire_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/event/game_feedback.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/data/main_config.h"
#include "game/data/game_layers.h"
#include "game/ships/skyhull_base.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {

engine::ParticleSystem* MakeSystem(engine::Scene& scene, engine::Transform& parent, const char* name) {
  engine::SceneObject* obj = scene.CreateObject(name, &parent);
  obj->layer(GameLayers::Scenery);
  auto* ps = obj->AddComponent<engine::ParticleSystem>();
  ps->playOnEnable = false;
  ps->emitting = false;
  return ps;
}

}  // namespace

void FireEffects::Awake() {
  EventDispatch::RegisterReceiver(EventConst::ChildDestroyed, this, &FireEffects::OnChildDestroyed);
  EventDispatch::RegisterReceiver(EventConst::HostDestroyed, this, &FireEffects::OnHostDestroyed);
  engine::Scene& scene = engine::Engine::Get().scene();
  engine::SceneObject* pool = scene.CreateObject("FireEffects", &transform());
  for (int32_t i = 0; i < kBurstSlots; ++i) {
    engine::SceneObject* root = scene.CreateObject("Burst", &pool->transform());
    root->layer(GameLayers::Scenery);
    Slot slot;
    slot.root = root;
    slot.flash = MakeSystem(scene, root->transform(), "Flash");
    slot.sparks = MakeSystem(scene, root->transform(), "Sparks");
    slots_.push_back(slot);
  }
}

void FireEffects::OnDestroy() {
  EventDispatch::UnRegisterReceiver(EventConst::ChildDestroyed, this, &FireEffects::OnChildDestroyed);
  EventDispatch::UnRegisterReceiver(EventConst::HostDestroyed, this, &FireEffects::OnHostDestroyed);
  if (engine::Camera* cam = engine::Camera::main()) cam->shakeOffset(engine::Vector3());
}

void FireEffects::OnChildDestroyed(GameFeedback feedback) {
  const GameMain* main = GameMain::Ins();
  const engine::Color color =
      main && main->mainCfg() ? main->mainCfg()->GetUIColor(feedback.colorIndex).LightColor : engine::Color::white();
  Burst(feedback.position, color, false);
}

void FireEffects::OnHostDestroyed(GameFeedback feedback) {
  const GameMain* main = GameMain::Ins();
  const engine::Color color =
      main && main->mainCfg() ? main->mainCfg()->GetUIColor(feedback.colorIndex).LightColor : engine::Color::white();
  Burst(feedback.position, color, true);
  // The view shakes for a host lost in sight, hardest for the player's own. The haptic pulse
  // of a destruction is the ships' (the player's kill and the player's loss), not repeated.
  bool inSight = feedback.player;
  if (const engine::Camera* cam = engine::Camera::main(); cam != nullptr && !inSight) {
    const engine::Vector3 v = cam->WorldToViewportPoint(feedback.position);
    inSight = v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
  }
  if (!inSight) return;
  shakeAmplitude_ = std::max(shakeAmplitude_, feedback.player ? 0.9f : 0.45f);
  shakeLeft_ = kShakeSeconds;
}

void FireEffects::Burst(engine::Vector3 at, engine::Color color, bool large) {
  if (slots_.empty()) return;
  Slot& slot = slots_[static_cast<size_t>(nextSlot_)];
  nextSlot_ = (nextSlot_ + 1) % static_cast<int32_t>(slots_.size());
  engine::SceneObject* root = slot.root.Get();
  engine::ParticleSystem* flash = slot.flash.Get();
  engine::ParticleSystem* sparks = slot.sparks.Get();
  if (root == nullptr || flash == nullptr || sparks == nullptr) return;
  root->transform().position(at);
  // The flash: one large white-hot quad that fades in a blink.
  flash->burstCount = 1;
  flash->speed = 0.0f;
  flash->lifetime = large ? 0.28f : 0.14f;
  flash->size = large ? 7.0f : 2.2f;
  flash->endSize = flash->size * 1.4f;
  flash->startColor = engine::Color(1.0f, 0.98f, 0.85f, 0.95f);
  flash->endColor = engine::Color(1.0f, 0.85f, 0.5f, 0.0f);
  flash->Play();
  // The sparks: the fleet's colour, lightened towards white so that dark fleets still glow.
  sparks->burstCount = large ? 48 : 14;
  sparks->speed = large ? 9.0f : 4.5f;
  sparks->lifetime = large ? 0.7f : 0.4f;
  sparks->size = large ? 0.7f : 0.38f;
  sparks->endSize = 0.05f;
  sparks->gravity = 4.0f;
  sparks->startColor = engine::Color::Lerp(color, engine::Color::white(), 0.35f).WithAlpha(1.0f);
  sparks->endColor = color.WithAlpha(0.0f);
  sparks->Play();
  ++bursts_;
}

engine::SpriteRenderer* FireEffects::BeamOf(const SkyhullBase& host) const {
  for (const Beam& b : beams_)
    if (b.host.Get() == &host) return b.sprite.Get();
  return nullptr;
}

void FireEffects::UpdateBeams() {
  GameMain* main = GameMain::Ins();
  ::GameLogic* logic = main ? main->GameLogic() : nullptr;
  beams_.erase(std::remove_if(beams_.begin(), beams_.end(), [](const Beam& b) { return !b.host || !b.sprite; }),
               beams_.end());
  if (logic == nullptr || !logic->FactoryMgr) return;
  const bool playing = main->GameStatus() == SBGameStatus::GameStatus::Play;
  for (const engine::Ref<SkyhullBase>& ref : logic->FactoryMgr->skyhullPoolList) {
    SkyhullBase* host = ref.Get();
    engine::Collider* zone = host ? host->shooterCollider.Get() : nullptr;
    if (zone == nullptr) continue;
    engine::SpriteRenderer* sprite = BeamOf(*host);
    if (sprite == nullptr) {
      // The beam lies in the zone's own space, so the zone's scale (width, length, growth) is
      // the beam's: it always covers the real trigger box.
      engine::SceneObject* obj = engine::Engine::Get().scene().CreateObject("Beam", &zone->transform());
      obj->layer(GameLayers::Scenery);
      // Just above the ground and the shadows (the zone stands on the ground, two units high),
      // so the floor never shows through it in stripes.
      obj->transform().localPosition(engine::Vector3(0.0f, kBeamLift, 0.0f));
      sprite = obj->AddComponent<engine::SpriteRenderer>();
      beams_.push_back({host, sprite});
    }
    const bool shown = playing && host->status == SkyhullStatus::Alive;
    sprite->sprite(shown ? kBeamSprite : "");
    sprite->color(host->IsPlayer() ? kPlayerBeam : host->uIColor.LightColor.WithAlpha(kBeamAlpha));
  }
}

void FireEffects::Update() { UpdateBeams(); }

void FireEffects::LateUpdate() {
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return;
  if (shakeLeft_ <= 0.0f) {
    cam->shakeOffset(engine::Vector3());
    shakeAmplitude_ = 0.0f;
    return;
  }
  const float dt = engine::Engine::Get().clock().deltaTime();
  shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  shakePhase_ += dt;
  // A decaying wobble in the view's own plane, from fixed frequencies (no random numbers: a
  // seeded run stays the same with or without the effects).
  const float k = shakeAmplitude_ * (shakeLeft_ / kShakeSeconds);
  const engine::Transform& eye = cam->transform();
  cam->shakeOffset(eye.right() * (std::sin(shakePhase_ * 83.0f) * k) + eye.up() * (std::sin(shakePhase_ * 67.0f + 1.3f) * k));
}

// ShipContext: the run's parts as the ship code reaches them.
#include "game/ships/ship_context.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ships/run_context.h"

namespace ShipContext {

namespace {

// A bare address that says nothing about whether the run still exists; g_owner answers that, since
// its Ref reads null once the component is gone. Read the run through Run(), not from here.
RunContext* g_run = nullptr;
engine::Ref<engine::Component> g_owner;

}  // namespace

void Attach(RunContext* run, engine::Component* owner) {
  g_run = run;
  g_owner = owner;
}

void Detach(const engine::Component* owner) {
  // A replaced owner stops here, so its late teardown cannot drop its successor: if A attaches,
  // then B, a Detach(A) finds B in g_owner and changes nothing.
  if (g_owner.Get() != owner) return;
  g_run = nullptr;
  g_owner = nullptr;
}

// Tests the owner and not g_run, which may still hold the address of a destroyed run. Attaching
// with a null owner therefore reads as no run at all.
RunContext* Run() { return g_owner.Get() != nullptr ? g_run : nullptr; }

SkyhullConfig* Skyhull() {
  RunContext* run = Run();
  return run ? run->Skyhull() : nullptr;
}

MainConfig* Main() {
  RunContext* run = Run();
  return run ? run->Main() : nullptr;
}

ShopSkillConfig* ShopSkill() {
  RunContext* run = Run();
  return run ? run->ShopSkill() : nullptr;
}

SkyhullAIConfig* AIConfig() {
  RunContext* run = Run();
  return run ? run->AIConfig() : nullptr;
}

ShipFactory* Factory() {
  RunContext* run = Run();
  return run ? run->Factory() : nullptr;
}

// None also stands for no run, so a caller that only tests for Over carries on and must still
// check Factory() for null, as ParsystemRes::Des does.
SBGameStatus::GameStatus Status() {
  RunContext* run = Run();
  return run ? run->CurrentStatus() : SBGameStatus::GameStatus::None;
}

std::optional<int32_t> PlayerLevel() {
  RunContext* run = Run();
  return run ? run->PlayerLevel() : std::nullopt;
}

bool ShowLineDebug() {
  RunContext* run = Run();
  return run && run->ShowLineDebug();
}

bool PlayerReLiveDebug() {
  RunContext* run = Run();
  return run && run->PlayerReLiveDebug();
}

engine::SceneObject* Crown() {
  RunContext* run = Run();
  return run ? run->Crown() : nullptr;
}

void Haptic() {
  if (RunContext* run = Run()) run->LightHaptic();
}

engine::Camera* Camera(const char* key) {
  RunContext* run = Run();
  return run ? run->NamedCamera(key) : nullptr;
}

engine::Transform* Transform(const char* key) {
  RunContext* run = Run();
  return run ? run->NamedTransform(key) : nullptr;
}

}  // namespace ShipContext

// SkyhullAI: the bot's set-up at creation and first frame, its steps, its difficulty row, its
// destruction and teardown, and its debug overlay.
#include "game/ai/skyhull_ai.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/debuggui/debug_overlay.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "framework/common/mono_behavier_ex.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/ai/bot_senses.h"
#include "game/ai/skyhull_ai_attack.h"
#include "game/ai/skyhull_ai_find_food.h"
#include "game/ai/skyhull_ai_idle.h"
#include "game/ai/skyhull_ai_run_away.h"
#include "game/ships/ship_factory.h"
#include "game/ships/shadow_base.h"
#include "game/ships/name_label.h"
#include "game/ships/ship_context.h"

#if defined(SKYHULL_HAS_IMGUI)
#include <imgui.h>
#endif

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using GS = SBGameStatus::GameStatus;

const char* ToString(SkyhullAIState state) {
  switch (state) {
    case SkyhullAIState::Idle:
      return "Idle";
    case SkyhullAIState::Attack:
      return "Attack";
    case SkyhullAIState::EatFood:
      return "EatFood";
    case SkyhullAIState::RunAway:
      return "RunAway";
  }
  // Reached only by a value outside the four enumerators, such as a cast integer.
  return "Unknown";
}

SkyhullAI::SkyhullAI() = default;
SkyhullAI::~SkyhullAI() = default;

// --- Creation and first frame ----------------------------------------------------------------

void SkyhullAI::Awake() {
  SkyhullBase::Awake();
  // Without a known player level no difficulty is chosen here, and AIRow serves its neutral row
  // until InitAICfg supplies one.
  if (std::optional<int32_t> level = ShipContext::PlayerLevel()) DiffIndex(*level);
  // Bots always fly with the movement values of skin row 0.
  if (SkyhullConfig* sc = ShipContext::Skyhull()) {
    // Copied by value in Awake because Start builds the turning and the speed from cfg; with no
    // table or no row 0, cfg stays as it was.
    if (const SkyhullConfigStruct* row = sc->GetRow(0)) cfg = *row;
  }
}

void SkyhullAI::Start() {
  // May be null when the run has no maker, so every later use of the radar tests it first.
  skyhullRadar = BotRadar::Make(*this);
  botTurn_ = std::make_unique<BotTurn>(this, cfg.moveStructs);
  speed = cfg.moveStructs.speed;
  SetRandomNickName();
  Level(engine::Engine::Get().random().RangeInclusive(0, kMaxBotLevel));
  status = SkyhullStatus::Alive;

  stateMachine = std::make_shared<Machine>();
  stateMachine->AddState(std::make_shared<SkyhullAIIdle>(this));
  stateMachine->AddState(std::make_shared<SkyhullAIFindFood>(this));
  stateMachine->AddState(std::make_shared<SkyhullAIAttack>(this));
  stateMachine->AddState(std::make_shared<SkyhullAIRunAway>(this));
  // Entered last, once all four states are registered and the turn, speed, level and status are
  // set, so Idle's entry hook finds a complete bot.
  stateMachine->GoState(SkyhullAIState::Idle);
}

void SkyhullAI::OnEnable() {
  // The flag keeps registration and removal paired: enabling twice registers one receiver, and
  // disabling twice removes it once.
  if (!subscribed_) {
    EventDispatch::RegisterReceiver(EventConst::UpGameStatus, this, &SkyhullAI::OnGameStatus);
    subscribed_ = true;
  }
  if (overlayPanel_ == 0)
    overlayPanel_ = engine::Engine::Get().overlay().AddPanel("SkyhullAI", [this] { DrawDebugOverlay(); });
}

void SkyhullAI::OnDisable() {
  if (subscribed_) {
    EventDispatch::UnRegisterReceiver(EventConst::UpGameStatus, this, &SkyhullAI::OnGameStatus);
    subscribed_ = false;
  }
  // The panel's callback captures this bot, so it has to be removed before the bot goes away; 0
  // means no panel is held.
  if (overlayPanel_ != 0) engine::Engine::Get().overlay().RemovePanel(overlayPanel_);
  overlayPanel_ = 0;
}

// Repeats the disable clean-up for a bot that is destroyed while still subscribed; after an
// earlier OnDisable the flag and the zero id make it do nothing.
void SkyhullAI::OnDestroy() { OnDisable(); }

// --- Steps -----------------------------------------------------------------------------------

void SkyhullAI::FixedUpdate() {
  SkyhullBase::FixedUpdate();
  // Refreshed ahead of the status test, so the lines keep following the ship during OverLoading,
  // when the states and the turn stand still.
  if (ShowDebug()) UpdateDebugLines();
  if (BotSenses::Status() == GS::OverLoading) return;
  // Held for the step: nothing a state does should close the bot, but if it did, the machine
  // must outlive its own step.
  if (std::shared_ptr<Machine> machine = stateMachine) machine->OnUpdate();
  // Runs after the state's update in the same step. The test must come here, since a state that
  // closed the bot would have reset botTurn_ by now.
  if (botTurn_) botTurn_->OnUpdateTurn();
}

void SkyhullAI::LateUpdate() {
  SkyhullBase::LateUpdate();
  if (skyhullRadar) skyhullRadar->OnUpdate();
}

void SkyhullAI::OnGameStatus(SBGameStatus::GameStatus status) {
  if (status != GS::OverLoading || !skyhullRadar) return;
  skyhullRadar->Close();
  // Once it is empty, LateUpdate no longer drives the marker and CloseAllComponet does not close
  // it a second time.
  skyhullRadar.reset();
}

// --- Difficulty and state --------------------------------------------------------------------

SkyhullAIState SkyhullAI::AIState() const {
  if (!stateMachine) return SkyhullAIState::Idle;
  // A machine with no current state reports EatFood, while a bot with no machine at all reports
  // Idle, so the two cases differ in the overlay.
  if (!stateMachine->CurState()) return SkyhullAIState::EatFood;
  return stateMachine->StateId();
}

void SkyhullAI::InitAICfg(SkyhullAIConfigStruct& aICfg, int32_t aILevelIndex) {
  // Keeps the address of the caller's row, not a copy, so the row must stay in place for as long
  // as this bot reads it through AIRow.
  AICfg = &aICfg;
  AILevelIndex = aILevelIndex;
  // The two RangeSkill values, each less kRangeReduction, become the zone's width and depth; its
  // height is always 2. The scale is remembered below even when there is no collider to apply it
  // to.
  const engine::Vector3 scale(aICfg.RangeSkill.value - kRangeReduction, 2.0f, aICfg.RangeSkill.value2 - kRangeReduction);
  if (engine::Collider* zone = shooterCollider.Get()) zone->transform().localScale(scale);
  shootterColliderScale = scale;
}

const SkyhullAIConfigStruct& SkyhullAI::AIRow() const {
  // One shared value-initialised row, so callers can hold the reference without testing for a
  // missing configuration.
  static const SkyhullAIConfigStruct kNeutral{};
  return AICfg ? *AICfg : kNeutral;
}

void SkyhullAI::OnCirclePercentageReturn() {
  if (stateMachine) stateMachine->GoState(SkyhullAIState::Idle);
}

void SkyhullAI::SetRandomNickName() {
  std::string name = MonoBehavierEx::GenerateSurname();
  // The label takes its copy first, because the next line moves the string away.
  if (NameLabel* label = texNickName.Get()) label->text = name;
  UserName(std::move(name));
}

// --- Destruction and teardown ----------------------------------------------------------------

void SkyhullAI::CloseAllComponet() {
  // Each part below is tested and then emptied, so a second call finds nothing of the bot's own
  // left to close.
  SkyhullBase::CloseAllComponet();
  if (skyhullRadar) skyhullRadar->Close();
  skyhullRadar.reset();
  if (botTurn_) botTurn_->Close();
  botTurn_.reset();
  if (stateMachine) {
    // Dropped before it is cleared, so a hook running during the clear sees no machine.
    std::shared_ptr<Machine> machine = std::move(stateMachine);
    machine->Clear();
  }
}

void SkyhullAI::OnBeDestroy(SkyhullBase* killer, const std::string& killerNam) {
  const int32_t deadBefore = DeadNum;
  SkyhullBase::OnBeDestroy(killer, killerNam);
  // The ship core refuses while children remain; then the bot is not removed either.
  if (DeadNum == deadBefore) return;
  if (killer && killer->IsPlayer()) {
    ShipContext::Haptic();
  }
  if (ShadowBase* shadow = shadowBase.Get()) shadow->Recycle();
  // The reference is dropped once the shadow is recycled, so this bot cannot touch one that is
  // already back in use elsewhere.
  shadowBase = nullptr;
  CloseAllComponet();
  if (ShipFactory* factory = ShipContext::Factory()) {
    // Comes last, after the marker, turn and machine are closed. Without a factory the object is
    // only deactivated.
    factory->DestroySkyhull(this);
  } else {
    gameObject().SetActive(false);
  }
}

// --- Debug overlay ---------------------------------------------------------------------------

bool SkyhullAI::ShowDebug() const {
  return ShipContext::ShowLineDebug();
}

void SkyhullAI::UpdateDebugLines() {
  const engine::Transform& t = transform();
  const engine::Vector3 pos = t.position();
  const engine::Vector3 ahead = BotSenses::PlanarForward(t);
  const SkyhullAIConfigStruct& row = AIRow();
  // Turns the flattened heading about the vertical and stretches it to ForeachAttackRadius. Angles
  // of -30 and 30 with radius 10 give two 10-unit lines opening 60 degrees around the nose.
  auto ray = [&](float degrees) {
    return BotDebugLine{pos, pos + engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()) * ahead *
                                       row.ForeachAttackRadius};
  };
  lineRenderers = {ray(row.ForeachAttackAngle.x), ray(row.ForeachAttackAngle.y)};
  // The run-away pair borrows the attack radius for its length, so only its directions carry
  // meaning.
  lineRendererss = {ray(row.RunAwayAngle.x), ray(row.RunAwayAngle.y)};
}

void SkyhullAI::DrawDebugOverlay() {
#if defined(SKYHULL_HAS_IMGUI)
  if (!ShowDebug() || !gameObject().activeInHierarchy()) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const float screenH = static_cast<float>(engine::Engine::Get().screenHeight());
  // Screen points count from the bottom-left; the overlay draws from the top-left.
  auto toOverlay = [&](engine::Vector3 world, bool& inFront) {
    const engine::Vector3 s = cam->WorldToScreenPoint(world);
    inFront = s.z > 0.0f;
    // On a screen 1080 high, a point 200 up from the bottom is drawn 880 down from the top.
    return ImVec2(s.x, screenH - s.y);
  };
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  auto line = [&](const BotDebugLine& l, ImU32 colour) {
    bool a = false, b = false;
    const ImVec2 p = toOverlay(l.from, a), q = toOverlay(l.to, b);
    // Both ends must lie in front of the camera, since a point behind it projects to a misleading
    // place; a line with one end behind is skipped whole.
    if (a && b) draw->AddLine(p, q, colour, 2.0f);
  };
  const ImU32 red = IM_COL32(255, 0, 0, 255), green = IM_COL32(0, 255, 0, 255);
  // These are the lines stored by the latest fixed step, so they can trail the drawn ship
  // slightly.
  for (const BotDebugLine& l : lineRenderers) line(l, red);
  for (const BotDebugLine& l : lineRendererss) line(l, green);

  bool inFront = false;
  const ImVec2 at = toOverlay(transform().position(), inFront);
  if (!inFront) return;
  const std::string label = "-级别-" + std::to_string(AILevelIndex) + "-状态-" + ToString(AIState());
  constexpr float kFontSize = 40.0f;
  ImFont* font = ImGui::GetFont();
  // The huge maximum width and the zero wrap width measure the label as one unbroken line.
  const ImVec2 size = font->CalcTextSizeA(kFontSize, 1e9f, 0.0f, label.c_str());
  // Centres the text on the ship and rests its bottom edge there: a 200 by 40 label at (500, 300)
  // starts at (400, 260).
  draw->AddText(font, kFontSize, ImVec2(at.x - size.x * 0.5f, at.y - size.y), IM_COL32(0, 0, 0, 255), label.c_str());
#endif
}

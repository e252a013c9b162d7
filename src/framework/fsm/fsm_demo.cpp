// FSMDemo: building the two-state machine, the space key and the overlay panel.
#include "framework/fsm/fsm_demo.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/debuggui/debug_overlay.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "framework/fsm/fsm_transition.h"
#include "framework/fsm/parameter_manager.h"

#if defined(SKYHULL_HAS_IMGUI)
#include <imgui.h>
#endif

namespace OrvBasic::FSM {

namespace {

// A state that logs its enter, update and exit lines.
std::shared_ptr<State> LoggingState(const char* name, const char* enter, const char* update, const char* exit) {
  auto s = std::make_shared<State>(name);
  // The handlers keep the bare `const char*`, not a copy of the text, so each argument must
  // outlive the state; the string literals passed by Build do.
  s->OnStateEnter() += StateBaseEventHandle([enter](IState*) { engine::Log::Info(enter); });
  s->OnStateUpdate() += StateEmptyEventHandle([update] { engine::Log::Info(update); });
  s->OnStateExit() += StateBaseEventHandle([exit](IState*) { engine::Log::Info(exit); });
  return s;
}

// The parameter is present and has this value; a missing parameter satisfies neither.
StateTransitionConditionEventHandle ParameterIs(bool wanted) {
  // `wanted` is captured by value, while the parameter is read afresh on each evaluation, so a
  // transition follows later SetBool calls.
  return StateTransitionConditionEventHandle([wanted] {
    const std::optional<bool> value = ParameterManager::Instance().GetBool(FSMDemo::kParameter);
    return value.has_value() && *value == wanted;
  });
}

}  // namespace

void FSMDemo::Awake() {
  // The callback holds a raw `this`, which is why OnDestroy has to remove the panel before the
  // component goes.
  panelId_ = engine::Engine::Get().overlay().AddPanel("FSMDemo", [this] { DrawPanel(); });
}

void FSMDemo::OnDestroy() {
  if (panelId_ != 0) engine::Engine::Get().overlay().RemovePanel(panelId_);
  panelId_ = 0;
}

void FSMDemo::OnEnable() {
  // Enabling again after a disable keeps the existing machine and its current state.
  if (!machine_) Build();
}

void FSMDemo::Build() {
  machine_ = std::make_shared<StateMachine>("状态机");
  auto paused = LoggingState("暂停状态", "进入游戏暂停状态", "在游戏暂停状态中更新", "离开游戏暂停状态");
  auto started = LoggingState("启动状态", "进入游戏开始状态", "在游戏开始状态中更新", "离开游戏开始状态");
  // Set before the start so the conditions find a value: true fails started's ParameterIs(false),
  // so the machine stays in started until space is pressed.
  ParameterManager::Instance().AddBool(kParameter, true);

  // The started state goes in first and so is the default.
  machine_->AddState(started);
  machine_->AddState(paused);
  paused->AddTransition(std::make_shared<Transition>(paused, started, ParameterIs(true)));
  started->AddTransition(std::make_shared<Transition>(started, paused, ParameterIs(false)));
  machine_->MachineStart();
}

void FSMDemo::Update() {
  const engine::Input& input = engine::Engine::Get().input();
  // Only key edges write the parameter. If press and release fall in one frame, both lines run in
  // order and it ends as true.
  if (input.GetKeyDown(engine::Key::Space)) ParameterManager::Instance().SetBool(kParameter, false);
  if (input.GetKeyUp(engine::Key::Space)) ParameterManager::Instance().SetBool(kParameter, true);
}

void FSMDemo::DrawPanel() const {
#if defined(SKYHULL_HAS_IMGUI)
  ImGui::Begin("FSMDemo", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  const StatePtr current = machine_ ? machine_->Current() : nullptr;
  // Shows "-" alone before the first enable, and "状态机: -" when the machine has no current state.
  const std::string line = machine_ ? machine_->StateName() + ": " + (current ? current->StateName() : "-") : "-";
  ImGui::TextUnformatted(line.c_str());
  ImGui::TextUnformatted("空格键: 暂停");
  ImGui::End();
#endif
}

}  // namespace OrvBasic::FSM

// The ad demo bench: a centre on the stored configuration and a button per rule.
#include "ads/ad_demo.h"

#include <imgui.h>

#include <string>

#include "ads/ad_center.h"
#include "ads/ad_rule.h"
#include "engine/core/engine.h"
#include "engine/debuggui/debug_overlay.h"
#include "engine/debuggui/imgui_overlay.h"
#include "engine/platform/log.h"

namespace OrvBasic::AD {

namespace {
// Drives one ADCenter by hand, with a small state kept per rule id. A press on an idle rule marks
// it Loading and calls Load; the OnLoadResult handler then moves it to Loaded or back to Idle, and
// a press on a loaded rule plays it. Update pumps the centre, and the panel reads the same states
// each time it is drawn. Awake has to run first, since it makes the centre and registers the
// panel.
constexpr float kButtonStep = 30.0f;  // rule buttons stand 30 units apart
}

ADDemo::~ADDemo() = default;

void ADDemo::Awake() {
  center_ = std::make_unique<ADCenter>(std::vector<std::string>{}, nullptr);
  center_->InitLocalConfig();
  center_->OnResult.Add([](int32_t id, const std::string& error) {
    engine::Log::Error("OnPlayResult:" + std::to_string(id) + "|" + error);
  });
  center_->OnLoadResult.Add([this](int32_t id, const std::string& error) {
    engine::Log::Error("OnLoadResult:" + std::to_string(id) + "|" + error);
    states_[id] = error.empty() ? RuleState::Loaded : RuleState::Idle;
  });
  panelId_ = engine::Engine::Get().overlay().AddPanel("ADDemo", [this] { DrawPanel(); });
}

void ADDemo::Update() {
  if (center_) center_->OnUpdate();
}

void ADDemo::OnDestroy() {
  // The panel's callback captures this, so it is removed before the component goes away. An id of
  // 0 means no panel is registered, which makes a second call harmless.
  if (panelId_ != 0) engine::Engine::Get().overlay().RemovePanel(panelId_);
  panelId_ = 0;
  center_.reset();
}

ADDemo::RuleState ADDemo::state(int32_t ruleId) const {
  // A rule that was never pressed has no entry and counts as Idle; find keeps the lookup from
  // adding one.
  auto it = states_.find(ruleId);
  return it == states_.end() ? RuleState::Idle : it->second;
}

std::string ADDemo::ButtonKey(int32_t ruleId) { return "ADDemo.rule." + std::to_string(ruleId); }

void ADDemo::Press(int32_t ruleId) {
  switch (state(ruleId)) {
    case RuleState::Idle:
      // Set before loading: a rule whose ad is ready reports inside Load.
      states_[ruleId] = RuleState::Loading;
      center_->Load(ruleId);
      break;
    case RuleState::Loaded:
      // Reset before Play, so that a load result reported during the call is not overwritten
      // afterwards.
      states_[ruleId] = RuleState::Idle;
      center_->Play(ruleId);
      break;
    case RuleState::Loading:
      break;
  }
}

void ADDemo::DrawPanel() {
  if (!showPanel || !center_ || !isActiveAndEnabled()) return;
  ImGui::SetNextWindowSize(ImVec2(240, 0), ImGuiCond_FirstUseEver);
  ImGui::Begin("ADDemo", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  // Collect ids first: a press may reach a subscriber that replaces the rules.
  std::vector<int32_t> ids;
  for (const auto& rule : center_->rules) ids.push_back(rule->Id);
  float y = ImGui::GetCursorPosY();
  for (size_t i = 0; i < ids.size(); ++i) {
    int32_t id = ids[i];
    const char* verb = state(id) == RuleState::Loading  ? "Loading:"
                       : state(id) == RuleState::Loaded ? "Play:"
                                                        : "Load:";
    // ImGui derives the widget's identity from the part starting at "###", so the button for rule
    // 10 stays the same item while its text changes from "Load:10" to "Loading:10".
    std::string label = verb + std::to_string(id) + "###rule" + std::to_string(id);
    // Positions count from the starting y rather than from the previous button: the third one
    // stands at y + 60.
    ImGui::SetCursorPosY(y + kButtonStep * static_cast<float>(i));
    bool pressed = ImGui::Button(label.c_str());
    engine::ImGuiOverlay::NoteItem(ButtonKey(id));
    if (pressed) Press(id);
  }
  if (ids.empty()) ImGui::TextUnformatted("no rule");
  ImGui::End();
}

}  // namespace OrvBasic::AD

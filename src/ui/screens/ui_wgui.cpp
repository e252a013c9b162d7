// UIWGUI: the panel's life on the overlay, its page titles, switches and store actions.
#include "ui/screens/ui_wgui.h"

#include <imgui.h>

#include <ctime>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/debuggui/debug_overlay.h"
#include "engine/debuggui/imgui_overlay.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/image.h"
#include "engine/platform/log.h"
#include "game/flow/game_main.h"
#include "game/flow/tuned_tables.h"
#include "progression/user_config.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_wgui_fields.h"
#include "ui/screens/screen_game.h"

// The position of a title is its page number: DrawTabs stores it in index and DrawPage switches on
// it. Reordering the titles means reordering the cases too; the last one, 9, closes the panel
// instead of showing a page.
const std::array<const char*, UIWGUI::kPageCount> UIWGUI::kPageTitles = {
    "场景配置", "机器人配置", "玩家配置",   "难度配置表", "排名奖励",
    "升级经验", "shop子弹",   "shop探照灯", "皮肤",       "关闭"};

namespace {

ImVec4 ToIm(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void UIWGUI::Awake() { AirUIBase::Awake(); }

// The tables come from the game the UI manager hands the panel, which it has once opened.
void UIWGUI::Start() {
  if (GameMain* main = ScreenGame(*this)) {
    // Only pointers that are still null are filled in, so a table assigned before Start is kept.
    if (mainConfig == nullptr) mainConfig = main->mainCfg();
    if (shipAIConfig == nullptr) shipAIConfig = main->SkyhullAICfg();
    if (skyhullConfig == nullptr) skyhullConfig = main->SkyhullCfg();
    if (userConfig == nullptr) userConfig = main->UserCfg();
    if (skillConfig == nullptr) skillConfig = main->shopSkillCfg();
    if (mapConfig == nullptr) mapConfig = main->mapConfig();
  }
  diffIndex = userConfig != nullptr ? userConfig->Level() : 0;
}

// The callback holds a ref and checks that the panel is active, so a draw call that comes after
// the panel is gone or switched off does nothing.
void UIWGUI::OnEnable() {
  engine::Ref<UIWGUI> self(this);
  panelId_ = engine::Engine::Get().overlay().AddPanel("UIWG", [self] {
    if (UIWGUI* s = self.Get(); s != nullptr && s->isActiveAndEnabled()) s->OnGUI();
  });
}

void UIWGUI::OnDisable() {
  // An id of -1 means no panel is registered. TryGet is used because the engine may already be
  // gone while objects are being torn down.
  if (panelId_ >= 0)
    if (engine::Engine* e = engine::Engine::TryGet()) e->overlay().RemovePanel(panelId_);
  panelId_ = -1;
}

// Carries out the close that DrawPage requested while drawing, so the game status does not change
// between ImGui's Begin and End. The flag is cleared first, so one request is served once.
void UIWGUI::Update() {
  if (!closeRequested_) return;
  closeRequested_ = false;
  // Over rebuilds the hall with the edited values.
  if (GameMain* main = ScreenGame(*this)) main->SwitchToGameStatus(SBGameStatus::GameStatus::Over);
  Close();
}

void UIWGUI::OnGUI() {
  // Position and size are set again on every draw, so the panel follows a resized window. It
  // leaves 3% free on each side (0.03 + 0.94 + 0.03) and ends at 90% of the height.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos({display.x * 0.03f, display.y * 0.04f}, ImGuiCond_Always);
  ImGui::SetNextWindowSize({display.x * 0.94f, display.y * 0.86f}, ImGuiCond_Always);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ToIm(guiskin.window));
  const bool open = ImGui::Begin(
      "WG", nullptr,
      ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
  // Begin may answer false when nothing would be visible. The content is skipped then, but End and
  // the colour pop below must still run to keep ImGui's stacks balanced.
  if (open) {
    // fontScale is for the 1080-wide reference screen; a smaller window scales it down.
    ImGui::SetWindowFontScale(guiskin.fontScale * display.x / 1080.0f);
    DrawTabs();
    DrawSwitches();
    ImGui::Separator();
    // One scrolling area (one ImGui id) for every page, so the scroll position is shared.
    ImGui::BeginChild("page", {0, 0}, false);
    DrawPage();
    // Read before EndChild, while the scrolling child is still ImGui's current window; afterwards
    // it would give the outer window's scroll.
    pos = ImGui::GetScrollY();
    ImGui::EndChild();
  }
  ImGui::End();
  ImGui::PopStyleColor();
}

void UIWGUI::DrawTabs() {
  // Five buttons and the four gaps between them fill a row: with 1000 available and a spacing of
  // 8, each is (1000 - 32) / 5 = 193.6 wide. The ten titles make two rows.
  const float width = (ImGui::GetContentRegionAvail().x - 4 * ImGui::GetStyle().ItemSpacing.x) / 5.0f;
  for (int32_t i = 0; i < kPageCount; ++i) {
    if (i % 5 != 0) ImGui::SameLine();
    // Remembered before the button is drawn, because a click changes index at once. Testing index
    // again for the pop could leave the push and pop of the colour unequal.
    const bool selected = i == index;
    if (selected) ImGui::PushStyleColor(ImGuiCol_Button, ToIm(guiskin.selected));
    if (ImGui::Button(kPageTitles[static_cast<size_t>(i)], {width, 0})) index = i;
    engine::ImGuiOverlay::NoteItem(std::string("tab:") + kPageTitles[static_cast<size_t>(i)]);
    if (selected) ImGui::PopStyleColor();
  }
}

void UIWGUI::DrawSwitches() {
  if (userConfig == nullptr) return;
  UserConfig& user = *userConfig;
  // The label is built before its button is handled, so a click shows in the label on the next
  // draw.
  WGField::Label(std::string("用户辅助线") + (user.isShowLineDebug ? "True" : "False"));
  ImGui::SameLine();
  if (ImGui::Button("是否开启辅助线")) user.isShowLineDebug = !user.isShowLineDebug;
  engine::ImGuiOverlay::NoteItem("是否开启辅助线");
  WGField::Label(std::string("是否复活") + (user.isPlayerReLiveDebug ? "True" : "False"));
  ImGui::SameLine();
  if (ImGui::Button("是否开启飞机复活逻辑")) user.isPlayerReLiveDebug = !user.isPlayerReLiveDebug;
  engine::ImGuiOverlay::NoteItem("是否开启飞机复活逻辑");

  // The amount does not fit in 32 bits, so gold has to stay a 64-bit number all the way.
  if (ImGui::Button("加钱")) user.Gold(9999999999999);
  engine::ImGuiOverlay::NoteItem("加钱");
  ImGui::SameLine();
  if (ImGui::Button("满级")) {
    user.EXLevel(99);
    user.ADDEX(0, 0);
  }
  engine::ImGuiOverlay::NoteItem("满级");
  ImGui::SameLine();
  // Every stored value goes back to its default on its next read.
  if (ImGui::Button("清空存档")) engine::Engine::Get().prefs().DeleteAll();
  engine::ImGuiOverlay::NoteItem("清空存档");
  ImGui::SameLine();
  // The tables as edited, for a balance run (skyhull balance --tables FILE) or for the next build.
  if (ImGui::Button("保存配置表")) SaveTables();
  engine::ImGuiOverlay::NoteItem("保存配置表");
  // Holds the path of the last saved file or the error text of a failed save, and stays empty
  // until a save is tried.
  if (!lastSave_.empty()) WGField::Label(lastSave_);
}

void UIWGUI::SaveTables() {
  // All six tables are required, because the refs handed to the writer are built by dereferencing
  // every pointer.
  if (mainConfig == nullptr || mapConfig == nullptr || skyhullConfig == nullptr || shipAIConfig == nullptr ||
      userConfig == nullptr || skillConfig == nullptr) {
    return;
  }
  std::filesystem::path folder = saveFolder;
  // With no folder set, the file goes into a "tables" folder beside the preferences file.
  if (folder.empty()) folder = std::filesystem::path(engine::PrefsStore::DefaultPath()).parent_path() / "tables";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  // The name carries the local time down to the second, so saves in different seconds normally get
  // different files, while two within one second share a path. It needs 28 bytes with its
  // terminator, well inside the buffer.
  std::strftime(name, sizeof name, "tables-%Y%m%d-%H%M%S.json", &local);
  const std::string path = (folder / name).string();
  std::string error;
  const TunedTableRefs refs{*mainConfig, *mapConfig, *skyhullConfig, *shipAIConfig, *userConfig, *skillConfig};
  if (SaveTunedTables(engine::Engine::Get().options().dataDir, refs, path, &error)) {
    lastSave_ = path;
    engine::Log::Info("tables saved: " + path);
  } else {
    lastSave_ = error;
    engine::Log::Warning("tables not saved: " + error);
  }
}

void UIWGUI::DrawPage() {
  switch (index) {
    case 0: DrawScene(); break;
    case 1: DrawBots(); break;
    case 2: DrawPlayer(); break;
    case 3: DrawDifficulty(); break;
    case 4: DrawRankRewards(); break;
    case 5: DrawLevelEX(); break;
    case 6: DrawShopBullets(); break;
    case 7: DrawShopLight(); break;
    case 8: DrawSkins(); break;
    // Only raises a flag, since this runs in the middle of drawing; Update does the closing.
    case 9: closeRequested_ = true; break;
    default: break;
  }
}

engine::SceneObject* BuildUIWG(engine::Scene& scene, engine::Transform* parent) {
  using namespace ScreenStyle;
  engine::SceneObject* root = MakeObject(scene, parent, "UIWG");
  Stretch(root);
  root->AddComponent<UIWGUI>();
  // The overlay draws over the hall; this keeps the hall's buttons from taking the same touches.
  engine::Image* blocker = MakeImage(scene, &root->transform(), "Blocker", kWhite, {0, 0, 0, 0.35f});
  Stretch(&blocker->gameObject());
  // Takes the touches across the whole stretched area, which is why the image is there even though
  // it is mostly transparent.
  blocker->raycastTarget(true);
  return root;
}

// Ties the panel's path to its builder, so the panel is built in code when that path is asked for.
void RegisterUIWGTemplate(engine::Assets& assets) { assets.Register("Game/UI/UIWG", BuildUIWG); }

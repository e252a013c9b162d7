// UIWGUI: the designers' tuning panel (template Game/UI/UIWG, opened from the hall's "WG"
// button). Drawn with the immediate-mode debug overlay each time it is drawn: ten pages that
// edit the running game's tables in place, plus debug switches and store actions. Every value
// is an editable text parsed back on each draw (a text that does not parse reads as 0, except
// the start radius, which keeps its value until the text parses).
//
// Widgets are noted for automation (ImGuiOverlay::FindItem) as "tab:<title>" for the page
// titles, the label itself for buttons, "field:<label>" for text fields and "slider:<label>"
// for the sliders; labels repeated per row carry their row number ("花费0").
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/color.h"
#include "ui/framework/air_ui_base.h"

namespace engine {
class Scene;
class SceneObject;
class Transform;
}  // namespace engine
class MainConfig;
class SkyhullAIConfig;
class SkyhullConfig;
class UserConfig;
class ShopSkillConfig;
class MapConfig;

class UIWGUI : public OrvBasic::UI::AirUIBase {
 public:
  // The panel's look.
  struct GuiSkin {
    float fontScale = 2.2f;  // on the 1080-wide reference screen; the overlay font is small
    engine::Color window{0.06f, 0.08f, 0.14f, 0.96f};
    engine::Color selected{0.24f, 0.53f, 0.96f, 1.0f};
  };

  static constexpr int32_t kPageCount = 10;
  static const std::array<const char*, kPageCount> kPageTitles;

  UIWGUI() = default;
  UIWGUI(const UIWGUI& other) : OrvBasic::UI::AirUIBase(other), guiskin(other.guiskin) {}

  // The tables edited; taken from GameMain when the template leaves them empty.
  MainConfig* mainConfig = nullptr;
  SkyhullAIConfig* shipAIConfig = nullptr;
  SkyhullConfig* skyhullConfig = nullptr;
  UserConfig* userConfig = nullptr;
  ShopSkillConfig* skillConfig = nullptr;
  MapConfig* mapConfig = nullptr;
  GuiSkin guiskin;
  // Where "保存配置表" saves the tables as JSON (tuned_tables.h), one file per press named by
  // the time; empty: a "tables" folder beside the player's preference store.
  std::string saveFolder;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The panel's own buttons do nothing.
  void OnButtonClickCallBack(const std::string&, engine::Button*) override {}

  int32_t pageIndex() const { return index; }
  // The file the last save wrote, or the fault that stopped it; empty before the first save.
  const std::string& lastSave() const { return lastSave_; }

 private:
  // One draw of the panel, from the overlay.
  void OnGUI();
  void DrawTabs();
  void DrawSwitches();
  void DrawPage();
  void DrawScene();
  void DrawBots();
  void DrawPlayer();
  void DrawDifficulty();
  void DrawRankRewards();
  void DrawLevelEX();
  void DrawShopBullets();
  void DrawShopLight();
  void DrawSkins();
  // Saves the tables as they are now; the file's path or the fault goes to lastSave_.
  void SaveTables();

  int32_t index = 0;                 // selected page
  int32_t diffIndex = 0;             // difficulty level shown
  int32_t botIndex = 0;              // bot difficulty row shown
  int32_t mapIndex = 0;              // map shown
  std::array<std::string, 4> value;  // not read
  float pos = 0;                     // scroll position, shared by every page
  int32_t panelId_ = -1;
  // "关闭" runs from Update, not from inside the overlay's draw: it tears the panel down.
  bool closeRequested_ = false;
  std::string lastSave_;
};

engine::SceneObject* BuildUIWG(engine::Scene& scene, engine::Transform* parent);

namespace engine {
class Assets;
}
// Registers Game/UI/UIWG. The browser build has no Dear ImGui and registers nothing: the hall's
// "WG" button then finds no template and opens nothing.
void RegisterUIWGTemplate(engine::Assets& assets);

// UIScreenSeams: the flow's calls on the open hall and play screens.
#include "ui/screens/ui_screen_seams.h"

#include "game/flow/game_main.h"
#include "ui/framework/ui_mgr.h"
#include "ui/screens/match_screen_templates.h"
#include "ui/screens/menu_screen_templates.h"
#include "ui/screens/sv_templates.h"
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_play.h"
#include "ui/screens/ui_radar.h"
#include "ui/screens/ui_simple_msg.h"

namespace {

// Passes the flow's requests on to the screens that are open at that moment. The hall and play
// calls look their screen up by path each time, so no pointer to a closed screen is kept here.
// Simple messages are created through the UI manager, while a notice reaches the message screen
// through the game that hosts that manager. CreateUIScreenSeams registers the screen templates
// before it returns the seam.
constexpr const char* kHallPath = "Game/UI/UIHall";
constexpr const char* kPlayPath = "Game/UI/UIPlay";
// Notices about the stored profile: long enough on screen to be read.
constexpr int32_t kNoticeFontSize = 40;
constexpr float kNoticeRise = 300.0f;
constexpr float kNoticeSeconds = 4.0f;

}  // namespace

engine::Ref<::UISimpleMsg> UIScreenSeams::OpenSimpleMsg(const std::string& path) {
  OrvBasic::UI::UIMgr* mgr = Manager();
  // Without a manager the caller gets an empty Ref, so it must test the result before use.
  if (mgr == nullptr) return {};
  return mgr->CreateUIByPath<::UISimpleMsg>(path, true);
}

void UIScreenSeams::Attach(GameMain& game) { InstallSkyhullRadar(game); }

void UIScreenSeams::HallSetEX() {
  // A dynamic_cast of null gives null, so a hall that is not open and a screen of another type
  // both turn this call into a no-op.
  if (auto* hall = dynamic_cast<UIHall*>(Find(kHallPath))) hall->SetEX();
}

void UIScreenSeams::HallPlayGlodAnimation() {
  if (auto* hall = dynamic_cast<UIHall*>(Find(kHallPath))) hall->PlayGlodAnimation();
}

void UIScreenSeams::HallPlayEXAnimation() {
  if (auto* hall = dynamic_cast<UIHall*>(Find(kHallPath))) hall->PlayEXAnimation();
}

void UIScreenSeams::PlayPreClose() {
  if (auto* play = dynamic_cast<UIPlay*>(Find(kPlayPath))) play->PreClose();
}

void UIScreenSeams::ShowNotice(const std::string& text) {
  // The game that hosts the screens' manager, which holds the message screen.
  OrvBasic::UI::UIMgr* mgr = Manager();
  GameMain* main = mgr != nullptr ? dynamic_cast<GameMain*>(mgr->Host()) : nullptr;
  // The notice is dropped silently when the manager, its game or the message screen is absent.
  if (::UISimpleMsg* msg = main != nullptr ? main->UISimpleMsg() : nullptr) {
    msg->ShowSimpleMsg(text, kNoticeFontSize, kNoticeRise, kNoticeSeconds, 1);
  }
}

void RegisterScreenTemplates(engine::Assets& assets) {
  RegisterMatchScreenTemplates(assets);
  RegisterMenuScreenTemplates(assets);
  RegisterListPickerTemplates(assets);
}

std::unique_ptr<ScreenSeams> CreateUIScreenSeams(engine::Assets& assets) {
  RegisterScreenTemplates(assets);
  return std::make_unique<UIScreenSeams>();
}

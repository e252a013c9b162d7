// UIMgrScreens: opening and closing screens through the UI manager.
#include "game/flow/ui_mgr_screens.h"

#include "game/flow/game_main.h"
#include "ui/framework/ui_mgr.h"

// Asked for again on each call, so no manager pointer is kept here that could outlive its
// GameMain.
OrvBasic::UI::UIMgr* UIMgrScreens::Manager() {
  GameMain* main = GameMain::Ins();
  return main != nullptr ? main->UIMgr() : nullptr;
}

OrvBasic::UI::UIBase* UIMgrScreens::Find(const std::string& path) {
  OrvBasic::UI::UIMgr* mgr = Manager();
  return mgr != nullptr ? mgr->GetUIByPath(path) : nullptr;
}

engine::SceneObject* UIMgrScreens::OpenScreen(const std::string& path) {
  OrvBasic::UI::UIMgr* mgr = Manager();
  return mgr != nullptr ? mgr->CreateUIByPath(path, true) : nullptr;
}

// Closing a path that has no open screen does nothing, as Find gives null for it.
void UIMgrScreens::CloseScreen(const std::string& path) {
  if (OrvBasic::UI::UIBase* screen = Find(path)) screen->Close();
}

// UIScreenSeams: the status flow's seam on the real screens. Screens open and close through
// GameMain's UI manager (only one of each); the hall's payments and the play screen's input
// stop call the open screens' own operations. CreateUIScreenSeams registers the screens'
// templates first, so a run needs only this one call to have its UI.
#pragma once

#include <memory>
#include <string>

#include "game/flow/ui_mgr_screens.h"

namespace engine {
class Assets;
}

class UIScreenSeams : public UIMgrScreens {
 public:
  // Gives the game's bots their edge markers.
  void Attach(GameMain& game) override;
  engine::Ref<::UISimpleMsg> OpenSimpleMsg(const std::string& path) override;
  void HallSetEX() override;
  void HallPlayGlodAnimation() override;
  void HallPlayEXAnimation() override;
  void PlayPreClose() override;
  void ShowNotice(const std::string& text) override;
};

// Registers the templates of every screen: the match screens, the menus and the list pickers.
void RegisterScreenTemplates(engine::Assets& assets);

// The seam on the real screens, with their templates registered in `assets`.
std::unique_ptr<ScreenSeams> CreateUIScreenSeams(engine::Assets& assets);

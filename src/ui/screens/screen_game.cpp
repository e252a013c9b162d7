// ScreenGame: a screen's game through its UI manager.
#include "ui/screens/screen_game.h"

#include "engine/core/scene_object.h"
#include "game/flow/game_main.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_mgr.h"

// Goes from screen to manager to host; dynamic_cast gives null for a null host or one that isn't a
// GameMain. The widget overload finds its screen, then ends here.
GameMain* ScreenGame(const OrvBasic::UI::UIBase& screen) {
  OrvBasic::UI::UIMgr* mgr = screen.mgr();
  return mgr != nullptr ? dynamic_cast<GameMain*>(mgr->Host()) : nullptr;
}

GameMain* ScreenGame(const engine::Component& widget) {
  const OrvBasic::UI::UIBase* screen = widget.gameObject().GetComponentInParent<OrvBasic::UI::UIBase>();
  // Dereferencing selects the UIBase overload.
  return screen != nullptr ? ScreenGame(*screen) : nullptr;
}

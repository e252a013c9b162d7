// The game a screen serves, as its UI manager hands it: the manager's host (GameMain), or null
// while the screen is not open through a manager or the game is gone.
#pragma once

class GameMain;
namespace OrvBasic::UI {
class UIBase;
}

GameMain* ScreenGame(const OrvBasic::UI::UIBase& screen);

// The game a screen serves, as its UI manager hands it: the manager's host (GameMain), or null
// while the screen is not open through a manager or the game is gone.
#pragma once

class GameMain;
namespace engine {
class Component;
}
namespace OrvBasic::UI {
class UIBase;
}

GameMain* ScreenGame(const OrvBasic::UI::UIBase& screen);
// The game of the screen a widget (card, list item, button) sits in: the nearest screen at or
// above the widget's object; null outside a screen.
GameMain* ScreenGame(const engine::Component& widget);

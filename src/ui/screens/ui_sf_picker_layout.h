// The layout the skin and map pickers share: a dimmed backdrop, a title, the carousel of
// cards across the middle of the screen with "LeftBtn" and "RightBtn" beside it, and a close
// button under it.
#pragma once

#include <string>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
namespace OrvBasic::UI {
class AirUIBase;
class UIScrollFlowMgr;
}  // namespace OrvBasic::UI

// Builds the layout on `root` (which carries `screen`) and wires the screen's buttons; answers
// the carousel.
OrvBasic::UI::UIScrollFlowMgr* BuildPickerView(engine::SceneObject& root, OrvBasic::UI::AirUIBase& screen,
                                               const std::string& title);

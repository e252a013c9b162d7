// AirUIBase: the base of the game's screens that have buttons. At creation it wires its close
// button to Close() and each of its named buttons to one click handler, which the screen
// implements by dispatching on the button object's name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
}

namespace OrvBasic::UI {

class AirUIBase : public UIBase {
 public:
  engine::Ref<engine::Button> M_CloseButton;          // may be absent
  std::vector<engine::Ref<engine::Button>> M_Buttons;  // may be empty

  // The creation hook: wires the buttons. A screen that overrides it calls this first.
  void Awake() override;
  // A click on one of M_Buttons; `buttonName` is the button object's name at creation.
  virtual void OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) = 0;
};

}  // namespace OrvBasic::UI

// ScreenSeams: what the status flow asks of the screens (open the hall, the guide, the play and
// settle screens; the hall's animations; the play screen's input stop). The real screens stand
// behind UIScreenSeams (ui/screens); this do-nothing seam serves runs without UI, a headless
// driver plays the screens' timings without UI (HeadlessScreens), and tests record the calls.
#pragma once

#include <string>

#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}
class GameMain;
class UISimpleMsg;

class ScreenSeams {
 public:
  virtual ~ScreenSeams() = default;

  // The game this seam serves, told when the game takes it; the screens reach the game
  // through what the seam hands them from here, never through the global.
  virtual void Attach(GameMain& game) {}

  // Opens the screen of template `path` (only one of each: a second open answers the first).
  // The flow opens "Game/UI/UIHall", "Game/UI/UIGuid", "Game/UI/UIPlay", "Game/UI/UISettle"
  // and "Game/UI/UIOffline".
  virtual engine::SceneObject* OpenScreen(const std::string& path) { return nullptr; }
  // Closes the screen of `path` if it is open.
  virtual void CloseScreen(const std::string& path) {}

  // Opens one of the two message screens ("Game/UI/UISimpleMsg", "Game/UI/UISimpleMsgPlanes")
  // and answers it; null where no message screen exists. A seam without real screens only
  // opens the path.
  virtual engine::Ref<::UISimpleMsg> OpenSimpleMsg(const std::string& path) {
    OpenScreen(path);
    return {};
  }

  // The hall screen's operations the flow calls on entering the hall.
  virtual void HallSetEX() {}
  virtual void HallPlayGlodAnimation() {}
  virtual void HallPlayEXAnimation() {}
  // The play screen stops taking input (the match is over).
  virtual void PlayPreClose() {}
  // A short message for the player on the general message screen (a profile kept aside, a
  // save that failed).
  virtual void ShowNotice(const std::string& text) {}

  // Once per frame, after the message channel is pumped: a seam without real screens may run
  // the screens' clocks here.
  virtual void Update() {}
};

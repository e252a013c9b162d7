// UIMgrScreens: the part of the screen seam every UI shares: screens opened (only one of each)
// and closed through GameMain's UI manager. The real screens' seam builds on it and adds the
// screens' own operations; tests open small stand-in templates with it.
#pragma once

#include <string>

#include "game/flow/screen_seams.h"

namespace OrvBasic::UI {
class UIBase;
class UIMgr;
}  // namespace OrvBasic::UI

class UIMgrScreens : public ScreenSeams {
 public:
  engine::SceneObject* OpenScreen(const std::string& path) override;
  void CloseScreen(const std::string& path) override;

 protected:
  // GameMain's UI manager, or null (no GameMain, or a scene without a UI root).
  static OrvBasic::UI::UIMgr* Manager();
  // The open screen of `path`, or null.
  static OrvBasic::UI::UIBase* Find(const std::string& path);
};

// UIBase: the component every screen carries. It knows its id, the template it came from and
// the manager that opened it, and answers the layer, sorting and close behaviour the manager
// asks for. Screens derive from it (or from AirUIBase) and override what differs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "ui/framework/ui_type.h"

namespace OrvBasic::UI {

class UIMgr;

class UIBase : public engine::Component {
 public:
  UIBase() = default;
  // A copy (an instantiated live screen) keeps the settings, not the identity of an open screen.
  UIBase(const UIBase& other) : engine::Component(other), OnCloseCall(other.OnCloseCall) {}

  std::function<void()> OnCloseCall;  // called by the default OnClose; may be empty
  int64_t GUID = 0;                   // id of this open screen, new at each opening
  std::string UIPath;                 // asset key of the template: key of lookups and reuse

  // --- Virtual operations, in the design's slot order --------------------------------------
  // The layer; WindowUI unless a screen says otherwise.
  virtual ::OrvBasic::UI::UIType UIType() const { return ::OrvBasic::UI::UIType::WindowUI; }
  // The sorting order the screen wants; the layer's value by default.
  virtual int32_t UIDepth() const { return static_cast<int32_t>(UIType()); }
  // 0: closing destroys the screen; 1: closing hides it for reuse by the next opening.
  virtual int32_t CloseType() const { return 0; }
  // Called by the manager just before the screen is destroyed or hidden. Overrides call this.
  virtual void OnClose();

  // Closes this screen through the manager that opened it (nothing when that manager is gone).
  void Close();
  void Init(UIMgr* mgr);
  // The manager that opened the screen, or null.
  UIMgr* mgr() const;
  // When UIDepth differs from the layer's value: an own sorting canvas at UIDepth (added when
  // missing) with a graphic raycaster. Otherwise nothing.
  void SetChangeDepth();

 private:
  // The manager's liveness token: the manager is a plain object that may go first.
  std::weak_ptr<UIMgr*> mgr_;
};

}  // namespace OrvBasic::UI

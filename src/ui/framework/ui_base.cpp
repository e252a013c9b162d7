// UIBase and AirUIBase.
#include "ui/framework/ui_base.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "ui/framework/air_ui_base.h"
#include "ui/framework/ui_mgr.h"

namespace OrvBasic::UI {

// Ties a screen to the manager that opened it. Close hands the screen's GUID to the manager, which
// calls back into OnClose before it hides or destroys the screen. The manager is reached through a
// weak token, so both sides may go in either order.
void UIBase::OnClose() {
  if (OnCloseCall) OnCloseCall();
}

void UIBase::Close() {
  if (UIMgr* m = mgr()) m->Close(GUID, false);
}

void UIBase::Init(UIMgr* mgr) { mgr_ = mgr ? mgr->liveToken() : std::weak_ptr<UIMgr*>{}; }

UIMgr* UIBase::mgr() const {
  auto token = mgr_.lock();
  return token ? *token : nullptr;
}

void UIBase::SetChangeDepth() {
  // The default UIDepth equals the layer's value, so such a screen gets no canvas of its own.
  if (UIDepth() == static_cast<int32_t>(UIType())) return;
  engine::Canvas* canvas = gameObject().GetComponent<engine::Canvas>();
  if (!canvas) canvas = gameObject().AddComponent<engine::Canvas>();
  canvas->overrideSorting(true);
  canvas->sortingOrder(UIDepth());
  gameObject().AddComponent<engine::GraphicRaycaster>();
}

void AirUIBase::Awake() {
  UIBase::Awake();
  engine::Ref<AirUIBase> self(this);
  if (engine::Button* close = M_CloseButton.Get()) {
    close->onClick().AddListener([self] {
      if (AirUIBase* s = self.Get()) s->Close();
    });
  }
  for (const engine::Ref<engine::Button>& ref : M_Buttons) {
    engine::Button* button = ref.Get();
    if (!button) continue;
    engine::Ref<engine::Button> buttonRef(button);
    // The name is read here, once, so the callback reports the name the button had at Awake.
    button->onClick().AddListener([self, buttonRef, name = button->gameObject().name()] {
      if (AirUIBase* s = self.Get()) s->OnButtonClickCallBack(name, buttonRef.Get());
    });
  }
}

}  // namespace OrvBasic::UI

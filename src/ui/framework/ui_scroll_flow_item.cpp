// UIScrollFlowItem.
#include "ui/framework/ui_scroll_flow_item.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "ui/framework/ui_scroll_flow_mgr.h"

namespace OrvBasic::UI {

// Must come before Drag or Refresh can place the card; `rect` stays null when the transform is not
// a RectTransform.
void UIScrollFlowItem::Init(UIScrollFlowMgr* parent_) {
  parent = parent_;
  rect = dynamic_cast<engine::RectTransform*>(&transform());
}

UIScrollFlowMgr* UIScrollFlowItem::carousel() const { return parent.Get(); }

void UIScrollFlowItem::Drag(float value) {
  v += value;
  Refresh();
}

// Without a carousel nothing is placed, though Drag has already changed `v`. Only x is replaced; y
// and z keep their current values.
void UIScrollFlowItem::Refresh() {
  UIScrollFlowMgr* flow = parent.Get();
  if (!flow) return;
  engine::Transform& t = transform();
  p = t.localPosition();
  p.x = flow->padding.x + flow->GetPosition(v);
  t.localPosition(p);
  color.a = flow->GetApa(v);
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha(color.a);
  // Kept in a member because the carousel's LateUpdate sorts the cards by it.
  sv = flow->GetScale(v);
  s = {sv, sv, 1};
  t.localScale(s);
}

}  // namespace OrvBasic::UI

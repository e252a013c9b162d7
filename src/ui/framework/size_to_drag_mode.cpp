// SizeToDragMode.
#include "ui/framework/size_to_drag_mode.h"

#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace OrvBasic::UI {

// Compares the size of this object's rect with that of a scroll view and switches the two scroll
// directions to match. Awake records the first size, and LateUpdate runs the rule again only after
// that size changes. A transform that is not a RectTransform counts as size zero.
engine::Vector2 SizeToDragMode::RectSize() const {
  auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
  return rect ? rect->rect().size() : engine::Vector2{};
}

void SizeToDragMode::Awake() {
  lastSize_ = RectSize();
  if (scrollRect) return;
  if (engine::SceneObject* parent = gameObject().parent()) scrollRect = parent->GetComponentInParent<engine::ScrollRect>();
  OnRectTransformDimensionsChange();
}

void SizeToDragMode::LateUpdate() {
  engine::Vector2 size = RectSize();
  if (size == lastSize_) return;
  lastSize_ = size;
  OnRectTransformDimensionsChange();
}

void SizeToDragMode::OnRectTransformDimensionsChange() {
  engine::ScrollRect* scroll = scrollRect.Get();
  if (!scroll) {
    engine::Log::Warning(" scrollRect is null");
    return;
  }
  auto* view = dynamic_cast<engine::RectTransform*>(&scroll->transform());
  if (!view) return;
  engine::Vector2 own = RectSize();
  engine::Vector2 room = view->rect().size();
  // Strictly larger: 300 units of content in a 300 unit view leave the axis off.
  scroll->horizontal(own.x > room.x);
  scroll->vertical(own.y > room.y);
}

}  // namespace OrvBasic::UI

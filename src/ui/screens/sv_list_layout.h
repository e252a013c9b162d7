// The page layout the list-based pickers share: entry i centred on page i of the content strip.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace SVListLayout {

// The strip starts at the view's left edge; each entry sits on its page's centre.
template <class Item>
void LayOutPages(engine::ScrollRect* scroll, const std::vector<engine::Ref<Item>>& items, float pageWidth) {
  engine::RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
  if (content == nullptr) return;
  const engine::Vector2 size = content->sizeDelta();
  content->sizeDelta({pageWidth * static_cast<float>(items.size()), size.y});
  for (size_t i = 0; i < items.size(); ++i) {
    Item* item = items[i].Get();
    if (item == nullptr) continue;
    auto* rect = dynamic_cast<engine::RectTransform*>(&item->transform());
    if (rect == nullptr) continue;
    rect->anchorMin({0, 0.5f});
    rect->anchorMax({0, 0.5f});
    rect->anchoredPosition({pageWidth * (static_cast<float>(i) + 0.5f), 0});
  }
}

}  // namespace SVListLayout

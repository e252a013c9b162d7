// ScrollRandomList.
#include "ui/framework/scroll_random_list.h"

#include "engine/tween/tween_ui.h"
#include "engine/ui/rect_transform.h"

namespace OrvBasic::UI {

// Spreads the cells by a step that grows with their index, then shifts the content by the opposite
// amount on one axis when a cell is asked for.
void ScrollRandomList::Init() {
  for (size_t i = 0; i < Datas.size(); ++i) {
    engine::RectTransform* cell = Datas[i].Get();
    if (!cell) continue;
    const auto fi = static_cast<float>(i);
    cell->sizeDelta(CellSize);
    // With Spaceing (100, 50), cell 2 sits at (-200, 100); ScrollToIndex(2) cancels that with x
    // 200 or y -100.
    cell->anchoredPosition({-Spaceing.x * fi, Spaceing.y * fi});
  }
}

void ScrollRandomList::ScrollToIndex(int32_t index) {
  engine::RectTransform* target = content.Get();
  if (!target) return;
  const auto fi = static_cast<float>(index);
  engine::TweenHandle move;
  switch (type) {
    case AxisType::H: move = engine::Tween::AnchoredPositionX(target, Spaceing.x * fi, time); break;
    case AxisType::V: move = engine::Tween::AnchoredPositionY(target, -(Spaceing.y * fi), time); break;
    default: return;
  }
  engine::Ref<ScrollRandomList> self(this);
  move.SetId(engine::TweenId(id())).OnComplete([self, index] {
    if (ScrollRandomList* list = self.Get()) list->SelectdToIndex(index);
  });
}

}  // namespace OrvBasic::UI

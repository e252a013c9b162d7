// The paged list: ScrollViewControllr<Data> lays one item per data entry into a horizontal
// scroll view and, when a drag ends and the view has slowed down, snaps the content to the
// nearest page and selects that page's item. ScrollViewItem<T> is the base of its items.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/tween/tween_ui.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/pool/mono_singletion.h"

namespace OrvBasic::UI {

template <class T>
class ScrollViewItem : public engine::Component {
 public:
  T m_data{};
  int32_t index = 0;
  bool isSelected() const { return isSelected_; }
  void isSelected(bool value) { isSelected_ = value; }

  // Shows `data`.
  virtual void UpdataThisRenderItem(const T& data) = 0;
  // The page the list is on now, while it moves.
  virtual void UpdataItemIndex(int32_t pageIndex) = 0;
  virtual void SelectedThisItem() = 0;
  virtual void UnSelectedThisItem() = 0;

 private:
  bool isSelected_ = false;
};

template <class Data>
class ScrollViewControllr : public engine::Component,
                            public engine::BeginDragHandler,
                            public engine::DragHandler,
                            public engine::EndDragHandler {
 public:
  using Item = ScrollViewItem<Data>;

  float m_MaxVelocity = 1;                     // below this horizontal speed the list snaps
  engine::Ref<engine::ScrollRect> m_ScrollRect;
  float m_pageWidth = 0;                       // width of one page
  float m_durtingTime = 1;                     // seconds of a snap
  std::string m_itemRendererTemplate;          // asset key of the item template
  std::vector<engine::Ref<Item>> scrollViewItems;

  // One item per entry, made from the template under the content (the previous items are
  // forgotten, not destroyed).
  virtual void SetScrollViewItems(const std::vector<Data>& list) {
    scrollViewItems.clear();
    engine::ScrollRect* scroll = m_ScrollRect.Get();
    engine::Transform* content = scroll ? static_cast<engine::Transform*>(scroll->content()) : nullptr;
    engine::Assets& assets = engine::Engine::Get().assets();
    for (size_t i = 0; i < list.size(); ++i) {
      engine::SceneObject* o = assets.Instantiate(m_itemRendererTemplate, content);
      if (!o) continue;
      Item* item = o->GetComponent<Item>();
      if (!item) {
        engine::Log::Warning("ScrollViewControllr: \"" + m_itemRendererTemplate + "\" has no list item");
        continue;
      }
      o->SetActive(true);
      o->transform().SetParent(content, false);
      o->transform().localScale(engine::Vector3::one());
      o->transform().localPosition(engine::Vector3::zero());
      item->index = static_cast<int32_t>(i);
      item->UpdataThisRenderItem(list[i]);
      scrollViewItems.emplace_back(item);
    }
    engine::Log::Debug(OrvBasic::Common::singleton_detail::ShortTypeName(typeid(*this)) + "初始化***" +
                       std::to_string(scrollViewItems.size()));
  }

  // Moves to page `index` and selects its item (other items keep their state).
  void ScrollToItem(int32_t index) {
    doAnimationTween.Kill();
    TweenContentTo(index);
    if (index >= 0 && index < itemCount()) {
      if (Item* item = scrollViewItems[index].Get()) {
        item->SelectedThisItem();
        item->isSelected(true);
      }
    }
  }

  // The page of a content position: |x| over the page width to the nearest integer (halves to
  // the even one), within the items; 0 without items or without a page width.
  int32_t PageIndex(float contentX) const {
    if (itemCount() == 0 || !(m_pageWidth != 0)) return 0;
    const double page = std::nearbyint(std::fabs(static_cast<double>(contentX)) / static_cast<double>(m_pageWidth));
    if (!(page >= 0)) return 0;
    return page > itemCount() - 1 ? itemCount() - 1 : static_cast<int32_t>(page);
  }
  int32_t CurrentPageIndex() const { return PageIndex(ContentX()); }

  void OnBeginDrag(engine::PointerEventData&) override {
    doAnimationTween.Kill();
    StopSettling();
  }
  void OnDrag(engine::PointerEventData&) override { UpdateItemIndices(); }
  void OnEndDrag(engine::PointerEventData&) override {
    StopSettling();
    settling_ = StartRoutine(SettleThenSnap());
  }

 private:
  int32_t itemCount() const { return static_cast<int32_t>(scrollViewItems.size()); }
  engine::RectTransform* Content() const {
    engine::ScrollRect* scroll = m_ScrollRect.Get();
    return scroll ? scroll->content() : nullptr;
  }
  float ContentX() const {
    engine::RectTransform* content = Content();
    return content ? content->anchoredPosition().x : 0.0f;
  }
  void UpdateItemIndices() {
    const int32_t page = CurrentPageIndex();
    for (const auto& ref : scrollViewItems)
      if (Item* item = ref.Get()) item->UpdataItemIndex(page);
  }
  void StopSettling() {
    if (settling_) StopRoutine(settling_);
    settling_ = 0;
  }
  void TweenContentTo(int32_t page) {
    if (engine::RectTransform* content = Content())
      doAnimationTween = engine::Tween::AnchoredPositionX(content, -(m_orginX + m_pageWidth * static_cast<float>(page)),
                                                          m_durtingTime);
  }
  // Waits while the view coasts fast, then stops it and snaps.
  engine::Routine SettleThenSnap() {
    for (;;) {
      engine::ScrollRect* scroll = m_ScrollRect.Get();
      if (!scroll || !(std::fabs(scroll->velocity().x) > m_MaxVelocity)) break;
      UpdateItemIndices();
      co_await engine::NextFrame{};
    }
    if (engine::ScrollRect* scroll = m_ScrollRect.Get()) scroll->StopMovement();
    settling_ = 0;
    Snap();
  }
  void Snap() {
    const int32_t page = CurrentPageIndex();
    TweenContentTo(page);
    for (int32_t i = 0; i < itemCount(); ++i) {
      Item* item = scrollViewItems[i].Get();
      if (!item) continue;
      if (i == page) {
        item->isSelected(true);
        item->SelectedThisItem();
      } else if (item->isSelected()) {
        item->UnSelectedThisItem();
        item->isSelected(false);
      }
    }
  }

  float m_orginX = 0;
  engine::TweenHandle doAnimationTween;
  engine::RoutineId settling_ = 0;
};

}  // namespace OrvBasic::UI

// UIScrollFlowMgr: a carousel of cards. Cards sit on a track a fixed spacing apart; curves of
// the track position give each card its x, scale and opacity; the card at the centre (0.5) is
// the current one. Moves are animated at a steady track speed, drags follow the finger and
// snap to a slot on release, and with five cards or more the row wraps round endlessly.
#pragma once

#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/ui/event_handlers.h"
#include "ui/framework/ui_scroll_flow_item.h"

namespace engine {
class RectTransform;
}

namespace OrvBasic::UI {

class UIScrollFlowMgr : public engine::Component,
                        public engine::BeginDragHandler,
                        public engine::DragHandler,
                        public engine::EndDragHandler {
 public:
  engine::Ref<engine::RectTransform> Rect;  // the carousel's area
  engine::Vector2 padding;                  // padding.x is added to every card's x
  float Width = 500;                        // track width in pixels: x = PositionCurve(v) x Width
  float MaxScale = 1;                       // scale = ScaleCurve(v) x MaxScale
  float VMin = 0.1f, VMax = 0.9f;           // track bounds, recomputed by Refresh
  engine::AnimationCurve PositionCurve, ScaleCurve, ApaCurve;
  bool _anim = false;        // an automatic move is running
  float _anim_speed = 1;     // track units per second of an automatic move
  engine::Ref<UIScrollFlowItem> Current;  // the card at the centre

  // Takes `ItemsTmp` (cards of any item type) as the cards in order, lays them out from the
  // centre rightwards, selects the centred one and, with five or more, wraps the last two
  // round to the left.
  template <class T>
  void Refresh(const std::vector<T*>& ItemsTmp) {
    std::vector<engine::Ref<UIScrollFlowItem>> cards(ItemsTmp.begin(), ItemsTmp.end());
    RefreshCards(std::move(cards));
  }
  template <class T>
  void Refresh(const std::vector<engine::Ref<T>>& ItemsTmp) {
    std::vector<engine::Ref<UIScrollFlowItem>> cards(ItemsTmp.begin(), ItemsTmp.end());
    RefreshCards(std::move(cards));
  }

  // Centres the card right of the current one.
  void ToNext();
  // Centres the card left of the current one.
  void ToBefore();
  // Makes card `index` (track order) current and moves it one slot left of the centre.
  void ToIndex(int32_t index);
  // Moves the track by `k`.
  void AnimToEnd(float k);
  // With five cards or more, wraps the cards that ran off the end the track moved towards.
  void Check(float v);

  float GetPosition(float v) const { return PositionCurve.Evaluate(v) * Width; }
  float GetScale(float v) const { return ScaleCurve.Evaluate(v) * MaxScale; }
  float GetApa(float v) const { return ApaCurve.Evaluate(v); }

  // The cards in track order (ascending v).
  const std::vector<engine::Ref<UIScrollFlowItem>>& items() const { return Items; }

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  // One step of the automatic move.
  void Update() override;
  // Draw order: larger cards over smaller ones.
  void LateUpdate() override;

 private:
  void RefreshCards(std::vector<engine::Ref<UIScrollFlowItem>> cards);
  void StartMove(float distance);
  // Forgets destroyed cards.
  void Prune();
  int32_t count() const { return static_cast<int32_t>(Items.size()); }

  std::vector<engine::Ref<UIScrollFlowItem>> Items;
  float StartValue = 0.5f;  // track position of the first card
  float AddValue = 0.2f;    // spacing between cards
  std::vector<engine::Ref<UIScrollFlowItem>> GotoFirstItems, GotoLaserItems;
  engine::Vector2 start_point, add_vect;  // add_vect.x tells the drag's direction at its end
  float AddV = 0;       // total distance of the automatic move
  float Vk = 0;         // its direction, +1 or -1
  float CurrentV = 0;   // step of this frame
  float Vtotal = 0;     // distance done
  float VT = 0;         // distance after this frame
  std::vector<engine::Ref<UIScrollFlowItem>> SortValues;
};

// UIDemoSF: buttons for a carousel.
class UIDemoSF : public engine::Component {
 public:
  engine::Ref<UIScrollFlowMgr> flow;
  void Next() {
    if (UIScrollFlowMgr* f = flow.Get()) f->ToNext();
  }
  void Before() {
    if (UIScrollFlowMgr* f = flow.Get()) f->ToBefore();
  }
};

}  // namespace OrvBasic::UI

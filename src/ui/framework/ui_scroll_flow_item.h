// UIScrollFlowItem: one card of a carousel. Its track position `v` (0.5 is the centre) sets,
// through the carousel's curves, its x, its opacity and its scale.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace OrvBasic::UI {

class UIScrollFlowMgr;

class UIScrollFlowItem : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rect;       // the card's own, taken at Init
  engine::Ref<engine::CanvasGroup> canvasGroup;  // fades the card
  float v = 0;                                   // track position; neighbours are a spacing apart
  float sv = 0;                                  // last scale factor given to the card

  // Both empty by default.
  virtual void OnSelectedThisItem() {}
  virtual void OnUnSelectedThisItem() {}

  void Init(UIScrollFlowMgr* parent);
  // Moves the card along the track by `value` and refreshes it.
  void Drag(float value);
  // Places, fades and scales the card for its track position.
  void Refresh();

  UIScrollFlowMgr* carousel() const;
  // The last opacity given to the card.
  float alpha() const { return color.a; }

 private:
  engine::Ref<UIScrollFlowMgr> parent;
  engine::Vector3 p, s;
  engine::Color color;
};

}  // namespace OrvBasic::UI

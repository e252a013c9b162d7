// The UI tween factories.
#include "engine/tween/tween_ui.h"

#include "engine/tween/tweener.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::Tween {

// Builds tweens that move UI rectangles or change colour and alpha, by giving MakePropertyTween a
// target, a getter and a setter. The getter runs once, when the tween starts, and the setter runs
// on every step after that. Both must stay captureless lambdas, since they convert to the plain
// function pointers held in RefAccess. A null target or no running engine gives an empty handle.
TweenHandle AnchoredPosition(RectTransform* target, Vector2 to, float duration) {
  return MakePropertyTween<RectTransform, Vector2>(
      "AnchoredPosition", target, [](const RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vector2 v) { r.anchoredPosition(v); }, to, duration);
}

TweenHandle AnchoredPositionX(RectTransform* target, float to, float duration) {
  // The setter reads y afresh on each step, so an AnchoredPositionY tween can run on the same
  // target without either undoing the other.
  return MakePropertyTween<RectTransform, float>(
      "AnchoredPositionX", target, [](const RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float x) { r.anchoredPosition({x, r.anchoredPosition().y}); }, to, duration);
}

TweenHandle AnchoredPositionY(RectTransform* target, float to, float duration) {
  return MakePropertyTween<RectTransform, float>(
      "AnchoredPositionY", target, [](const RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float y) { r.anchoredPosition({r.anchoredPosition().x, y}); }, to, duration);
}

TweenHandle AnchoredPosition3D(RectTransform* target, Vector3 to, float duration) {
  return MakePropertyTween<RectTransform, Vector3>(
      "AnchoredPosition3D", target, [](const RectTransform& r) { return r.anchoredPosition3D(); },
      [](RectTransform& r, Vector3 v) { r.anchoredPosition3D(v); }, to, duration);
}

TweenHandle Tint(Graphic* target, Color to, float duration) {
  // Writes all four channels, alpha included, so a Fade running on the same graphic would be
  // overwritten.
  return MakePropertyTween<Graphic, Color>(
      "Tint", target, [](const Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.color(c); }, to,
      duration);
}

TweenHandle Fade(Graphic* target, float alpha, float duration) {
  // Only alpha is carried; the colour is read again at each write, so a colour set while the fade
  // runs is kept.
  return MakePropertyTween<Graphic, float>(
      "Fade", target, [](const Graphic& g) { return g.color().a; },
      [](Graphic& g, float a) { g.color(g.color().WithAlpha(a)); }, alpha, duration);
}

TweenHandle Fade(CanvasGroup* target, float alpha, float duration) {
  return MakePropertyTween<CanvasGroup, float>(
      "Fade", target, [](const CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.alpha(a); },
      alpha, duration);
}

}  // namespace engine::Tween

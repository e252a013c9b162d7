// Tween factories for the UI toolkit: a rect transform's anchored position, a graphic's colour
// or alpha (texts and images alike) and a canvas group's alpha. Same rules as tween.h.
#pragma once

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"

namespace engine {

class RectTransform;
class Graphic;
class CanvasGroup;

namespace Tween {

// The anchored position, whole, one axis (the other is left as it is), or with the local z.
TweenHandle AnchoredPosition(RectTransform* target, Vector2 to, float duration);
TweenHandle AnchoredPositionX(RectTransform* target, float to, float duration);
TweenHandle AnchoredPositionY(RectTransform* target, float to, float duration);
TweenHandle AnchoredPosition3D(RectTransform* target, Vector3 to, float duration);

// A graphic's colour (the designer's colour, not the selectable tint), or its alpha alone.
TweenHandle Tint(Graphic* target, Color to, float duration);
TweenHandle Fade(Graphic* target, float alpha, float duration);

// A canvas group's alpha, which fades its whole subtree.
TweenHandle Fade(CanvasGroup* target, float alpha, float duration);

}  // namespace Tween

}  // namespace engine

// The tweens of DoMove, DoRotation and DoScale.
#include "framework/tween/do_tweens.h"

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

// Each InitTweener only builds anim; GameTweenBase::SetTweener then adds delay, easing, loops and
// hooks, or stops early when no rectangle transform left anim inactive. The placement listener is
// registered before SetTweener raises onStart, so it already acts on the first start, and it reads
// startValue at that moment, not at registration.
void DoMove::InitTweener() {
  engine::RectTransform* rect = rectTransform();
  if (!rect) return;
  if (!itsLocation)
    PlaceAtStartOnStart([this] {
      if (engine::RectTransform* r = rectTransform()) r->anchoredPosition3D(startValue);
    });
  anim = space == Space::World ? engine::Tween::Move(rect, endValue, time) : engine::Tween::LocalMove(rect, endValue, time);
}

void DoRotation::InitTweener() {
  engine::RectTransform* rect = rectTransform();
  if (!rect) return;
  if (!itsLocation) PlaceAtStartOnStart([this] { transform().eulerAngles(startValue); });
  anim = space == Space::World ? engine::Tween::Rotate(rect, endValue, time) : engine::Tween::RotateBy(rect, endValue, time);
}

void DoScale::InitTweener() {
  engine::RectTransform* rect = rectTransform();
  if (!rect) return;
  if (!itsLocation) PlaceAtStartOnStart([this] { transform().localScale(startValue); });
  anim = engine::Tween::Scale(rect, endValue, time);
}

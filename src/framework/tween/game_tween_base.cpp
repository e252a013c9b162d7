// GameTweenBase set-up, play and stop.
#include "framework/tween/game_tween_base.h"

#include "engine/ui/rect_transform.h"

GameTweenBase::GameTweenBase(const GameTweenBase& other)
    : Component(other),
      time(other.time),
      delay(other.delay),
      playOnAwake(other.playOnAwake),
      loop(other.loop),
      loopCount(other.loopCount),
      loopType(other.loopType),
      space(other.space),
      itsLocation(other.itsLocation),
      startValue(other.startValue),
      endValue(other.endValue),
      curveType(other.curveType),
      tweenCurve(other.tweenCurve),
      animCurve(other.animCurve) {}

engine::RectTransform* GameTweenBase::rectTransform() const {
  return dynamic_cast<engine::RectTransform*>(&transform());
}

void GameTweenBase::SetTweener() {
  anim = {};
  InitTweener();
  if (!anim.IsActive()) return;
  if (delay != 0) anim.SetDelay(delay);
  switch (curveType) {
    case CurveType::TweenCurve: anim.SetEase(tweenCurve); break;
    case CurveType::AnimationCurve:
      // A curve type without a curve keeps the default easing.
      if (animCurve) anim.SetEase(*animCurve);
      break;
    case CurveType::None: anim.SetEase(engine::Ease::Default); break;
  }
  if (loop) {
    if (loopCount == 0) loopCount = -1;
    anim.SetLoops(loopCount, loopType);
  }
  onStart.Invoke();
  // The hooks capture this component, so the tween is tied to it besides its target.
  anim.SetLink(*this);
  anim.OnUpdate([this] { onUpdate.Invoke(); });
  // A listener may already have set up the next tween; only this one is forgotten.
  anim.OnComplete([this, mine = anim] {
    onComplete.Invoke();
    if (anim == mine) anim = {};
  });
}

void GameTweenBase::OnEnable() {
  SetTweener();
  if (!playOnAwake) anim.Pause();
}

void GameTweenBase::OnDisable() { anim.Kill(); }

void GameTweenBase::Play() {
  if (anim.IsActive() && !anim.IsComplete()) onStart.Invoke();
  else SetTweener();
  anim.PlayForward();
}

void GameTweenBase::Stop() {
  if (anim.IsPlaying()) anim.Kill();
}

// TweenManager: the game's tween recipes. Each builds a new sequence on its target, starts it
// (it plays from the next tween step) and returns it; nothing is kept here. The looping
// recipes never end by themselves: kill them through the returned sequence or by their id
// (the breathe pulses are tagged with the transform's id, `transform->id()`). A null target
// gives an empty sequence.
#pragma once

#include <functional>

#include "engine/tween/tween_handle.h"

namespace engine {
class Transform;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

class TweenManager {
 public:
  // Local scale (1, 0, 1) at once; y to 1 over `time`, then after `stayTime` y to 0 over `time`.
  static engine::Sequence PlayKillInfoAnim(engine::Transform* transform, float time, float stayTime);
  // Anchored position up 50 at once; then y up another 100 over `time` while the object's text
  // fades out over `time`.
  static engine::Sequence PlayTipTextAnim(engine::Transform* transform, float time);
  // Scale to 1.5 over 0.1 s, to 0.4 over 0.3 s, to 1 over 0.8 s; `tweenCallback` at the end.
  static engine::Sequence PlayTipTextAnimTwo(engine::Transform* transform, std::function<void()> tweenCallback);
  // Uniform scale to bigFactor, then to smallFactor, each over `time`; with isLoop it starts
  // again at completion, forever. Tagged with the transform's id.
  static engine::Sequence PlayBreatheAnim(engine::Transform* transform, float bigFactor, float smallFactor, float time,
                                          bool isLoop);
  // The same with bTime for growing and sTime for shrinking.
  static engine::Sequence PlayBreatheAnim(engine::Transform* transform, float bigFactor, float bTime, float smallFactor,
                                          float sTime, bool isLoop);
  // The sprite's alpha to alphaAim over timeAim, back to alphaOrgin over timeOrgin; again at
  // completion, forever. Tagged `ID`.
  static engine::Sequence PlayBreatheColor(engine::SpriteRenderer* render, float alphaOrgin, float alphaAim,
                                           float timeAim, float timeOrgin, engine::TweenId ID);
  // The alpha of the trail material's "_TintColor" the same way. Without that property it
  // logs "No _TintColor" (channel bit 31) and makes nothing. When the sequence is killed
  // (completion included) "_TintColor" goes back to its colour at the call with alpha 0.5.
  static engine::Sequence PlayBreatheAlpha(engine::TrailRenderer* render, float alphaOrgin, float alphaAim,
                                           float timeAim, float timeOrgin, engine::TweenId ID);
  // Uniform scale to bigFactor over timeAim, then to smallFactor over timeOrgin, once.
  static engine::Sequence PlayScaleBigSmall(engine::Transform* transform, float bigFactor, float smallFactor,
                                            float timeAim, float timeOrgin, engine::TweenId ID);
  // The same after a start delay of StayTime on the whole sequence.
  static engine::Sequence PlayScaleBigSmallStay(engine::Transform* transform, float bigFactor, float smallFactor,
                                                float timeBig, float timeSmall, float StayTime, engine::TweenId ID);
};

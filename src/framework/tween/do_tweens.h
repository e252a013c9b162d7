// DoMove, DoRotation and DoScale: the three GameTweenBase tweens designers use on UI objects.
// Each makes nothing on an object without a UI rectangle transform. With itsLocation false the
// object is put at startValue whenever the tween starts.
#pragma once

#include "framework/tween/game_tween_base.h"

// To endValue over `time`: the world position for World, the local position for Local (the
// start placement sets the anchored 3-D position).
class DoMove : public GameTweenBase {
 public:
  void InitTweener() override;
};

// For World, to the Euler angles endValue the shortest way; for Local, by endValue about the
// object's own axes. The start placement sets the rotation to the Euler angles startValue.
class DoRotation : public GameTweenBase {
 public:
  void InitTweener() override;
};

// The local scale to endValue; `space` is not used.
class DoScale : public GameTweenBase {
 public:
  void InitTweener() override;
};

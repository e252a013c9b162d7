// GameTweenBase: a component designers put on a UI object to play one configured tween (a
// move, a turn or a scale; see do_tweens.h). It builds its tween each time it is enabled and
// kills it when disabled; onStart, onUpdate and onComplete are the template's hooks.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/ui_event.h"

namespace engine {
class RectTransform;
}

// Which coordinates a GameTweenBase works in (see the subclasses).
enum class Space { World = 0, Local = 1 };

// Which easing a GameTweenBase uses: the package's default, the preset, or the curve.
enum class CurveType { None = 0, TweenCurve = 1, AnimationCurve = 2 };

class GameTweenBase : public engine::Component {
 public:
  GameTweenBase() = default;
  // A copy (an instantiated template) keeps the settings, not the running tween or listeners.
  GameTweenBase(const GameTweenBase& other);

  float time = 0;   // duration, seconds
  float delay = 0;  // start delay, seconds
  bool playOnAwake = true;
  bool loop = false;
  int32_t loopCount = 1;  // 0 becomes -1 (endless) when the tween is set up
  engine::LoopType loopType = engine::LoopType::Restart;
  Space space = Space::Local;
  bool itsLocation = true;  // false: the object is put at startValue each time the tween starts
  engine::Vector3 startValue;
  engine::Vector3 endValue;
  CurveType curveType = CurveType::None;
  engine::Ease tweenCurve = engine::Ease::Default;
  std::optional<engine::AnimationCurve> animCurve;
  engine::TweenHandle anim;  // the current tween
  engine::UIEvent<> onStart;
  engine::UIEvent<> onUpdate;
  engine::UIEvent<> onComplete;

  // Raises onStart when a tween is running (or paused), otherwise sets one up (which raises
  // it); then plays it forward.
  void Play();
  // Kills the tween when it is playing.
  void Stop();
  // Builds `anim`; the base makes nothing.
  virtual void InitTweener() {}

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // InitTweener, then the delay, easing, loops and hooks of the fields; nothing when
  // InitTweener made no tween.
  void SetTweener();
  // The object's UI rectangle transform, or null when it has a plain one.
  engine::RectTransform* rectTransform() const;
  // Adds the onStart listener that puts the object at startValue (once per component).
  template <class F>
  void PlaceAtStartOnStart(F place) {
    if (placesAtStart_) return;
    placesAtStart_ = true;
    onStart.AddListener(std::move(place));
  }

 private:
  bool placesAtStart_ = false;
};

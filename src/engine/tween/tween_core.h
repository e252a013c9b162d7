// The tween objects behind the handles (the package's own header: game code uses tween.h).
// TweenCore holds the timing every tween shares: delay, loops, easing, callbacks, and a Goto
// that moves it to a point of its timeline. Tweeners (tweener.h) apply values; SequenceCore
// drives nested tweens and callbacks laid out on a timeline.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class SequenceCore;

class TweenCore {
 public:
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Moves to `time` seconds into the tween, delay included: takes the start values when the
  // delay is first passed, applies the value and runs the callbacks this move crosses. Returns
  // false when a target (or the linked object) has gone: the tween must then die silently. A
  // callback may kill the tween; callers look at `killed` afterwards.
  bool Goto(double time);
  // Back to the start of the timeline and its start values (those taken are kept), without
  // callbacks. False when a target has gone.
  bool Rewind();
  // False once a target (or a nested tween's target) has been destroyed.
  virtual bool TargetsAlive() const = 0;
  bool LinkAlive() const { return !link || ResolveObject(link) != nullptr; }
  virtual SequenceCore* AsSequence() { return nullptr; }
  // Runs a callback; false when it killed the tween. The callback may replace itself through a
  // handle while it runs, so it is moved out for the call and put back only when untouched.
  bool Fire(std::function<void()>& callback);

  // Delay plus every loop (one loop for endless ones, as inside a sequence).
  double Span() const {
    return static_cast<double>(delay) + static_cast<double>(duration) * (loops > 0 ? loops : 1);
  }
  float EaseAt(float fraction) const { return curve ? EaseValue(*curve, fraction) : EaseValue(ease, fraction); }
  bool Endless() const { return loops < 0; }

  // Settings.
  float duration = 0;
  float delay = 0;
  int32_t loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Default;
  std::shared_ptr<const AnimationCurve> curve;  // overrides `ease` when set
  bool ignoreTimeScale = false;
  bool autoKill = true;
  TweenId id;
  ObjectId link;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  uint32_t callbackEpoch = 0;  // bumped whenever a callback is set

  // State.
  double elapsed = 0;  // seconds into the tween, delay included
  int64_t completedLoops = 0;
  bool started = false;   // the delay has passed and start values were taken
  bool complete = false;
  bool paused = false;
  bool killed = false;
  bool busy = false;      // inside its own Goto: Restart and Complete must wait
  SequenceCore* parent = nullptr;
  uint32_t slot = 0;
  uint32_t generation = 0;

 protected:
  TweenCore() = default;
  // Takes the start values; false when the target is gone.
  virtual bool Startup() = 0;
  // Applies the eased progress (0..1, or beyond for overshooting eases) of loop `loopIndex`.
  virtual bool Apply(float eased, int64_t loopIndex) = 0;
  // Puts the targets back at the start values.
  virtual bool RewindValues() { return Apply(EaseAt(0.0f), 0); }
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  struct Item {
    double start = 0;
    double span = 0;           // a callback's is 0
    TweenCore* tween = nullptr;  // owned by the runner; null for a callback
    std::function<void()> callback;
  };

  // Lays an item out at `start` (after items already there, so equal starts keep their order).
  void Add(Item item);
  const std::vector<Item>& items() const { return items_; }
  bool TargetsAlive() const override;
  SequenceCore* AsSequence() override { return this; }

  double lastInsert = 0;  // where Join puts the next tween

 protected:
  bool Startup() override { return true; }
  bool Apply(float eased, int64_t loopIndex) override;
  bool RewindValues() override;

 private:
  bool RewindChildren();
  // Plays the timeline from lastPos_ to `to` within the current loop.
  bool MoveTo(double to);

  std::vector<Item> items_;  // by start time
  double lastPos_ = 0;
  int64_t lastLoop_ = 0;
  // At the start of a loop items sitting exactly at the start position are due too.
  bool fresh_ = true;
};

}  // namespace engine

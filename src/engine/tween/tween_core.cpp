// Timeline arithmetic shared by every tween, and the sequence's walk over its items.
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Returns `!killed` even for an empty callback, so callers test every hook the same way. The epoch
// is read before the call, because a change during it means a hook was set meanwhile and the old
// function must not overwrite it.
bool TweenCore::Fire(std::function<void()>& callback) {
  if (!callback) return !killed;
  uint32_t epoch = callbackEpoch;
  std::function<void()> f = std::move(callback);
  f();
  if (callbackEpoch == epoch) callback = std::move(f);
  return !killed;
}

bool TweenCore::Rewind() {
  bool alive = !started || RewindValues();
  elapsed = 0;
  completedLoops = 0;
  complete = false;
  return alive;
}

bool TweenCore::Goto(double time) {
  if (!LinkAlive()) return false;
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // times.
  if (!(time >= 0)) time = 0;
  if (time < delay) {
    // Only a sequence playing back, or a restart, takes a started tween before its delay.
    bool wasPast = elapsed >= delay;
    elapsed = time;
    // Only the move that crosses back over the delay restores values. `started` stays true, so
    // going forward again neither captures start values nor runs onStart a second time.
    if (started && wasPast) {
      if (!RewindValues()) return false;
      completedLoops = 0;
      complete = false;
    }
    return true;
  }
  elapsed = time;
  if (!started) {
    if (!Startup()) return false;
    started = true;
    if (!Fire(onStart)) return true;
  }

  const double t = time - delay;
  const double d = duration;
  int64_t loopIndex;
  int64_t nowCompleted;
  double pos;
  bool nowComplete = false;
  if (loops > 0) {
    // With delay 0.5, duration 2 and 3 loops the span is 6.5: time 5 gives t 4.5, loop index 2 and
    // pos 0.5. A zero duration always lands here, so the division below never sees d == 0.
    if (time >= Span()) {
      nowComplete = true;
      loopIndex = loops - 1;
      pos = d;
      nowCompleted = loops;
    } else {
      loopIndex = std::min<int64_t>(static_cast<int64_t>(std::floor(t / d)), loops - 1);
      pos = t - static_cast<double>(loopIndex) * d;
      nowCompleted = loopIndex;
    }
  } else if (d > 0) {
    double k = std::floor(t / d);
    // Converting a double beyond the int64 range is undefined, hence the cap.
    loopIndex = k < 9.0e18 ? static_cast<int64_t>(k) : std::numeric_limits<int64_t>::max();
    pos = t - k * d;
    nowCompleted = loopIndex;
  } else {
    // Endless and instant: one loop per step, so a callback that restarts it cannot spin.
    loopIndex = nowCompleted = completedLoops + 1;
    pos = 0;
  }

  float fraction = d > 0 ? static_cast<float>(std::clamp(pos / d, 0.0, 1.0)) : 1.0f;
  // Odd yoyo loops run backwards: a quarter of the way through loop 1 gives 0.75. A yoyo of 2
  // loops therefore ends on fraction 0, at its start value.
  if (loopType == LoopType::Yoyo && (loopIndex & 1)) fraction = 1.0f - fraction;
  if (!Apply(EaseAt(fraction), loopIndex)) return false;
  if (killed) return true;
  if (!Fire(onUpdate)) return true;
  // A lower count, from a sequence playing back, is stored without a callback. A step that crosses
  // several loops runs onStepComplete once.
  if (nowCompleted != completedLoops) {
    bool forward = nowCompleted > completedLoops;
    completedLoops = nowCompleted;
    if (forward && !Fire(onStepComplete)) return true;
  }
  // Moving back before the end clears `complete`, so reaching the end again runs onComplete again.
  if (nowComplete != complete) {
    complete = nowComplete;
    if (complete && !Fire(onComplete)) return true;
  }
  return true;
}

void SequenceCore::Add(Item item) {
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double start, const Item& i) { return start < i.start; });
  // Grows only for an item ending past the present end: in a 2 second sequence, a 1 second tween
  // at 0.5 leaves 2, at 1.5 makes it 2.5.
  duration = std::max(duration, static_cast<float>(item.start + item.span));
  items_.insert(at, std::move(item));
}

bool SequenceCore::TargetsAlive() const {
  for (const Item& i : items_)
    if (i.tween && !i.tween->TargetsAlive()) return false;
  return true;
}

bool SequenceCore::RewindChildren() {
  // Latest first, so a property several tweens share ends at the earliest one's start value.
  bool alive = true;
  // `Rewind()` stands before `&& alive` so the remaining children are still put back after one has
  // lost its target.
  for (size_t i = items_.size(); i-- > 0;)
    if (TweenCore* t = items_[i].tween; t && t->started) alive = t->Rewind() && alive;
  lastPos_ = 0;
  fresh_ = true;
  return alive;
}

bool SequenceCore::RewindValues() {
  lastLoop_ = 0;
  return RewindChildren();
}

bool SequenceCore::Apply(float eased, int64_t loopIndex) {
  if (loopIndex != lastLoop_) {
    // Finish the loop we were in, in the direction it was playing, before the next begins.
    bool wasBackward = loopType == LoopType::Yoyo && (lastLoop_ & 1);
    if (!MoveTo(wasBackward ? 0.0 : static_cast<double>(duration))) return false;
    if (killed) return true;
    // A yoyo loop begins where the last one ended, so its children stay put; the other types
    // replay from position 0.
    if (loopType != LoopType::Yoyo && !RewindChildren()) return false;
    lastLoop_ = loopIndex;
  }
  return MoveTo(static_cast<double>(eased) * duration);
}

// Forward moves cover items ending after `from` and starting by `to`; backward moves mirror this.
// A callback at 1.0 thus runs once going from 0.9 to 1.0, and not again from 1.0 to 1.1.
bool SequenceCore::MoveTo(double to) {
  const double from = lastPos_;
  const bool fresh = fresh_;
  if (to > from || (to == from && fresh)) {
    for (Item& it : items_) {
      if (it.start > to) break;  // sorted by start: nothing later is due
      double end = it.start + it.span;
      if (fresh ? end < from : end <= from) continue;
      if (it.tween) {
        // The clamp lands a child exactly on its end when the step jumps past it: a tween at 1
        // with span 2 gets time 2 when `to` is 3.5.
        if (!it.tween->Goto(std::clamp(to - it.start, 0.0, it.span))) return false;
      } else if (it.callback) {
        it.callback();
      }
      if (killed) return true;
    }
  } else if (to < from) {
    for (size_t i = items_.size(); i-- > 0;) {
      Item& it = items_[i];
      if (!(it.start < from && it.start + it.span >= to)) continue;
      if (it.tween) {
        if (!it.tween->Goto(std::clamp(to - it.start, 0.0, it.span))) return false;
      } else if (it.callback) {
        it.callback();
      }
      if (killed) return true;
    }
  }
  lastPos_ = to;
  fresh_ = false;
  return true;
}

}  // namespace engine

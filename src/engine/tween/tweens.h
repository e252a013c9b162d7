// Tweens: the engine's tween runner. It owns every tween, steps the playing ones once per frame
// (after the frame's updates and routines) and answers the handles. Tweens created while it
// steps, from any callback, first step in the next frame; a tween killed at any time is only
// freed once no callback is running, so killing from inside a callback is safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/tween_handle.h"

namespace engine {

class TweenCore;
class SequenceCore;

class Tweens {
 public:
  Tweens();
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The current engine's runner, or null when no engine runs.
  static Tweens* Current();

  // One frame: scaled delta for most tweens, unscaled for those that ignore the time scale.
  void Step(float deltaTime, float unscaledDeltaTime);

  // Every root tween (a tween in a sequence answers through its sequence) tagged `id`. Each
  // returns how many tweens it touched.
  int32_t Kill(TweenId id, bool complete = false);
  int32_t Pause(TweenId id);
  int32_t Play(TweenId id);
  int32_t KillAll(bool complete = false);
  // An active root tween tagged `id` exists (paused ones included).
  bool IsTweening(TweenId id) const;
  // Live root tweens (sequences count once).
  size_t activeCount() const;

  // For the factories and handles.
  TweenHandle Adopt(std::unique_ptr<TweenCore> tween);
  Sequence AdoptSequence(std::unique_ptr<SequenceCore> sequence);
  TweenCore* Find(uint32_t slot, uint32_t generation) const;
  void Kill(TweenCore& tween, bool complete);
  void Complete(TweenCore& tween);
  void Restart(TweenCore& tween);
  // Puts `tween` into `sequence` at `start`; false (with a warning) when that is not allowed.
  bool Nest(SequenceCore& sequence, TweenCore& tween, double start);

 private:
  struct Slot {
    std::unique_ptr<TweenCore> tween;
    uint32_t generation = 0;
  };
  // Calls that can run callbacks hold one; frees wait until the last is gone.
  struct Busy {
    explicit Busy(Tweens& t) : tweens(t) { ++tweens.depth_; }
    ~Busy() { if (--tweens.depth_ == 0) tweens.Flush(); }
    Tweens& tweens;
  };

  uint32_t Register(std::unique_ptr<TweenCore> tween);
  // Marks the tween and everything nested in it dead; with `notify` their OnKill runs,
  // nested tweens' first.
  void MarkKilled(TweenCore& tween, bool notify);
  void Flush();
  void FreeSlot(uint32_t slot);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> roots_;  // slots of root tweens in creation order (dead ones until Flush)
  std::vector<uint32_t> dead_;   // root slots to free at the next Flush
  int depth_ = 0;
  bool rootsDirty_ = false;
};

}  // namespace engine

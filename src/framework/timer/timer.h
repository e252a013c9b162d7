// Timer: a count-down that calls back after `durtion` seconds of frame time, optionally once per
// whole second while it runs, and optionally for several cycles. Timers live in the
// TimerManager's list from Resgistar until removed, and never call back after removal.
//
// A timer may name an `owner` engine object; once the owner is gone the timer removes itself at
// its next step without calling back, so a callback never runs against a destroyed object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace TimerCountDown {

class TimerManager;

class Timer {
 public:
  Timer() = default;
  Timer(float durtion, std::function<void(int32_t)> OnUpdate, std::function<void()> OnComplete, bool isAutoDestroy,
        int32_t isLoop);

  // Per-second callback, given the whole seconds elapsed in the current cycle; may be absent.
  std::function<void(int32_t)> OnUpdate;
  // Called at the end of every cycle; may be absent.
  std::function<void()> OnComplete;
  // Remove the timer in the update that completes its only cycle.
  bool isAutoDestroy = false;
  // Set at the first completion and never cleared.
  bool isComplete = false;
  // Cycles still to run: N >= 1 means N cycles in all; 0 or less means one cycle.
  int32_t isLoop = 0;
  // Seconds since the last per-second callback.
  float timer = 0;
  // Length of one cycle, in seconds.
  float durtion = 0;
  // Seconds elapsed in the current cycle.
  float currentDurtion = 0;
  // When set, the timer dies with this object.
  engine::Ref<engine::Object> owner;

  // Adds the timer to the current manager, making the manager when there is none.
  static void Resgistar(const std::shared_ptr<Timer>& timer);
  static void UnResgistar(const std::shared_ptr<Timer>& timer) { UnResgistar(timer.get()); }
  static void UnResgistar(const Timer* timer);

 private:
  friend class TimerManager;

  // Advances the timer by one frame of `dt` seconds; run only by the manager that lists it.
  void Step(TimerManager& manager, float dt);
  // The manager Resgistar and UnResgistar use: bound on first use and again once it is gone.
  static TimerManager* BoundManager();

  static engine::Ref<TimerManager> m_TimerManager;
};

}  // namespace TimerCountDown

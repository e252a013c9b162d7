// Timer: the per-frame step of one count-down, and its registration with the manager.
#include "framework/timer/timer.h"

#include <cstdint>
#include <utility>

#include "engine/core/scene_object.h"
#include "framework/timer/timer_manager.h"

namespace TimerCountDown {

engine::Ref<TimerManager> Timer::m_TimerManager;

Timer::Timer(float durtion, std::function<void(int32_t)> OnUpdate, std::function<void()> OnComplete,
             bool isAutoDestroy, int32_t isLoop)
    : OnUpdate(std::move(OnUpdate)),
      OnComplete(std::move(OnComplete)),
      isAutoDestroy(isAutoDestroy),
      isLoop(isLoop),
      durtion(durtion) {}

TimerManager* Timer::BoundManager() {
  TimerManager* m = m_TimerManager.Get();
  if (!m || m->gameObject().destroyPending()) {
    m = TimerManager::GetInstance();
    m_TimerManager = m;
  }
  return m;
}

void Timer::Resgistar(const std::shared_ptr<Timer>& timer) {
  if (TimerManager* m = BoundManager()) m->AddTimer(timer);
}

void Timer::UnResgistar(const Timer* timer) {
  // Removing never makes a manager: with none alive (the scene is being torn down) there is
  // nothing to remove from.
  if (TimerManager* m = TimerManager::Instance()) m->RemoveTimer(timer);
}

namespace {
// Callbacks are called through a copy: a callback that removes its own timer clears the
// timer's std::function while it is still running.
void Call(const std::function<void(int32_t)>& f, int32_t seconds) {
  if (!f) return;
  auto copy = f;
  copy(seconds);
}
void Call(const std::function<void()>& f) {
  if (!f) return;
  auto copy = f;
  copy();
}

// Truncated toward zero, kept inside int32_t whatever a caller wrote into the fields.
int32_t WholeSeconds(float seconds) {
  if (!(seconds > -2147483648.f)) return seconds != seconds ? 0 : INT32_MIN;
  if (seconds >= 2147483648.f) return INT32_MAX;
  return static_cast<int32_t>(seconds);
}
}  // namespace

void Timer::Step(TimerManager& manager, float dt) {
  if (owner.id() && !owner) {
    manager.RemoveTimer(this);
    return;
  }
  // A finished timer leaves at its first update after the last cycle. (`isLoop` below 0 is a
  // one-cycle timer without auto-destroy: it completes once and then leaves the same way.)
  if (isComplete && isLoop <= 0) {
    manager.RemoveTimer(this);
    return;
  }
  timer += dt;
  currentDurtion += dt;
  if (timer >= 1.0f) {
    Call(OnUpdate, WholeSeconds(currentDurtion));
    // The part beyond the whole second is dropped, so per-second calls drift by up to a frame.
    timer = 0;
  }
  if (currentDurtion >= durtion) {
    Call(OnUpdate, WholeSeconds(currentDurtion));
    isComplete = true;
    Call(OnComplete);
    if (isAutoDestroy && isLoop <= 0) manager.RemoveTimer(this);
    if (isLoop > INT32_MIN) --isLoop;
    if (isLoop >= 1) currentDurtion = 0;
  }
}

}  // namespace TimerCountDown

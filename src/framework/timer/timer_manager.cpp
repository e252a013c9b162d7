// TimerManager: the frame walk over the live timer list.
#include "framework/timer/timer_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"

namespace TimerCountDown {

engine::Ref<TimerManager> TimerManager::instance_;

TimerManager* TimerManager::Instance() {
  TimerManager* m = instance_.Get();
  // A manager whose object is being destroyed takes its timers with it at the end of the frame;
  // timers registered from now on must go to a manager that stays.
  return m && !m->gameObject().destroyPending() ? m : nullptr;
}

TimerManager* TimerManager::GetInstance() {
  if (TimerManager* m = Instance()) return m;
  engine::Engine* e = engine::Engine::TryGet();
  if (!e) {
    engine::Log::Warning("TimerManager: no engine runs, so there is no frame to count timers down in");
    return nullptr;
  }
  TimerManager* m = e->scene().CreateObject("TimerManager")->AddComponent<TimerManager>();
  instance_ = m;
  return m;
}

void TimerManager::AddTimer(std::shared_ptr<Timer> timer) {
  if (!timer || std::find(timerList_.begin(), timerList_.end(), timer) != timerList_.end()) return;
  timerList_.push_back(std::move(timer));
}

void TimerManager::RemoveTimer(const Timer* timer) {
  if (!timer) return;
  auto it = std::find_if(timerList_.begin(), timerList_.end(), [timer](const auto& t) { return t.get() == timer; });
  if (it == timerList_.end()) return;
  const size_t pos = static_cast<size_t>(it - timerList_.begin());
  // Held until the end of this call: the list may hold the last reference.
  std::shared_ptr<Timer> removed = std::move(*it);
  timerList_.erase(it);
  // Whatever followed the removed timer is still stepped this frame, exactly once.
  if (walking_ && pos < next_) --next_;
  removed->OnUpdate = nullptr;
  removed->OnComplete = nullptr;
}

void TimerManager::ClearAllTimer() {
  auto cleared = std::move(timerList_);
  timerList_.clear();
  ++clears_;
  for (auto& t : cleared) {
    t->OnUpdate = nullptr;
    t->OnComplete = nullptr;
  }
}

void TimerManager::Update() {
  if (walking_) return;  // a frame walks the list once
  const float dt = engine::Engine::Get().clock().deltaTime();
  walking_ = true;
  struct WalkEnd {
    bool& walking;
    ~WalkEnd() { walking = false; }
  } walkEnd{walking_};
  next_ = 0;
  const uint64_t clears = clears_;
  // Re-read the length at every step: timers registered by a callback are stepped this frame.
  while (next_ < timerList_.size() && clears == clears_) {
    // The walk holds the timer while it steps: it may remove itself and be the last holder.
    std::shared_ptr<Timer> t = timerList_[next_++];
    t->Step(*this, dt);
  }
}

void TimerManager::OnDestroy() {
  // The timers die with their manager; their callbacks may hold objects of the run.
  ClearAllTimer();
}

}  // namespace TimerCountDown

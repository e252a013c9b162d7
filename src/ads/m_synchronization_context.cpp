// The main-thread posting queue of the ad layer.
#include "ads/m_synchronization_context.h"

#include <utility>

namespace OrvBasic::AD {

MSynchronizationContext& MSynchronizationContext::Instance() {
  static MSynchronizationContext instance;
  return instance;
}

void MSynchronizationContext::Post(std::function<void()> action) {
  if (!action) return;
  if (IsMainThread()) {
    action();
    return;
  }
  std::lock_guard lock(mutex_);
  queue.push_back(std::move(action));
}

void MSynchronizationContext::Update() {
  if (!IsMainThread()) return;
  for (;;) {
    std::function<void()> a;
    {
      std::lock_guard lock(mutex_);
      if (queue.empty()) return;
      a = std::move(queue.front());
      queue.pop_front();
    }
    // Run outside the lock: an action may lead to another thread posting meanwhile.
    a();
  }
}

size_t MSynchronizationContext::pending() const {
  std::lock_guard lock(mutex_);
  return queue.size();
}

void MSynchronizationContext::Discard() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue);
  }
}

}  // namespace OrvBasic::AD

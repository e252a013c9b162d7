// TimerManager: the component (on a scene object named "TimerManager") that holds the count-down
// timers and steps them once per frame, in registration order, in its Update.
//
// The manager belongs to the scene of the engine run that made it: a new engine (or a destroyed
// manager object) means a new, empty manager on next use, so no timer outlives its run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/timer/timer.h"

namespace TimerCountDown {

class TimerManager final : public engine::Component {
 public:
  TimerManager() = default;
  // One manager per run: a copy would step the same timers twice.
  TimerManager(const TimerManager&) = delete;

  // The live manager, or null.
  static TimerManager* Instance();
  // The live manager; makes the "TimerManager" object and its component when there is none.
  static TimerManager* GetInstance();

  // Ignores an absent timer and one already listed; otherwise appends it.
  void AddTimer(std::shared_ptr<Timer> timer);
  // Removes a listed timer and clears its callbacks, so it never calls back again.
  void RemoveTimer(const Timer* timer);
  void RemoveTimer(const std::shared_ptr<Timer>& timer) { RemoveTimer(timer.get()); }
  // Clears every listed timer's callbacks and empties the list; a frame walk under way ends.
  void ClearAllTimer();

  // The registered timers in order of registration.
  const std::vector<std::shared_ptr<Timer>>& TimerList() const { return timerList_; }

  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Ref<TimerManager> instance_;

  std::vector<std::shared_ptr<Timer>> timerList_;
  // The frame walk: position of the next timer to step, and the ClearAllTimer count that ends it.
  bool walking_ = false;
  size_t next_ = 0;
  uint64_t clears_ = 0;
};

}  // namespace TimerCountDown

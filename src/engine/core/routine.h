// Routines: C++20 coroutines that wait across frames, owned by a component.
//
//   Routine Blink(Ref<Image> image) {
//     for (int i = 0; i < 3; ++i) { co_await WaitForSeconds{0.5f}; ... }
//   }
//   component.StartRoutine(Blink(image));
//
// A routine runs at once up to its first wait, then resumes in the frame step (after every
// Update) once its wait is over; an EndOfFrame wait resumes after every LateUpdate. It stops,
// and its frame is freed, when its owner is destroyed or its object deactivated. Pass
// arguments by value or as Ref<T>: a routine outlives the call that started it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/core/ref.h"

namespace engine {

class Component;
using RoutineId = uint32_t;

struct WaitForSeconds { float seconds; };          // scaled game time
struct WaitForSecondsRealtime { float seconds; };  // unscaled time
struct NextFrame {};                               // resume in the next frame's routine pass
struct EndOfFrame {};                              // resume after this frame's LateUpdates
struct WaitUntil { std::function<bool()> condition; };  // checked once per frame

struct RoutineWait {
  enum class Kind { None, Seconds, Realtime, Frame, EndOfFrame, Until };
  Kind kind = Kind::None;
  double until = 0;     // Seconds, Realtime
  int64_t frame = 0;    // Frame: resume in a frame after this one
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;  // a nested routine being awaited

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(WaitUntil w);
    // Awaiting another routine runs it in place; the caller continues when it is done.
    std::suspend_always await_transform(Routine&& nested);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release();

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// The engine's routine runner. Components reach it through StartRoutine.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  void ResumeFrame();       // every wait but EndOfFrame
  void ResumeEndOfFrame();  // EndOfFrame waits only
  size_t count() const;

 private:
  struct Entry {
    RoutineId id = 0;
    Ref<Component> owner;
    Routine::Handle handle;
    bool stopped = false;
    // The innermost routine's wait, copied out of its frame after each step so that a pass
    // can pass over a sleeping routine without reading its frame or its owner.
    RoutineWait::Kind kind = RoutineWait::Kind::None;
    double until = 0;
  };
  void Resume(bool endOfFrame);
  // Steps one routine (its innermost nested child first); false when it has finished.
  bool Step(Entry& e, bool endOfFrame, bool force);
  // Whether a pass may pass over the entry on its cached wait alone (`now`: game time).
  static bool Asleep(const Entry& e, bool endOfFrame, double now);
  void DestroyEntry(Entry& e);
  void Compact();

  std::deque<Entry> entries_;  // a deque: routines may start routines while one runs
  RoutineId nextId_ = 1;
  int depth_ = 0;  // > 0 while a routine is running; stops are then deferred
  size_t destroyed_ = 0;  // entries whose frame is gone, waiting for Compact
};

}  // namespace engine

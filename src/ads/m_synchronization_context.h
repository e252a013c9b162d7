// MSynchronizationContext: the main-thread queue that ad results travel through. A network SDK
// may report on its own thread; Post runs the action at once on the main thread and queues it
// from any other, and the network managers drain the queue (Update) at the start of their
// frame update. The main thread is the one that first used the class, so the ad centre and the
// managers touch Instance() on construction.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace OrvBasic::AD {

class MSynchronizationContext {
 public:
  static MSynchronizationContext& Instance();

  // One action in place of a callback and its state: the state travels inside it.
  void Post(std::function<void()> action);
  // Runs queued actions until the queue is empty, including actions they queue themselves.
  // Only the main thread drains; a call from another thread does nothing.
  void Update();

  bool IsMainThread() const { return std::this_thread::get_id() == mainThreadId; }
  size_t pending() const;
  // Drops every queued action (tests that end with results still in flight).
  void Discard();

 private:
  MSynchronizationContext() : mainThreadId(std::this_thread::get_id()) {}

  const std::thread::id mainThreadId;
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue;
};

}  // namespace OrvBasic::AD

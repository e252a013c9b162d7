// ObjectPool<T>: one first-in first-out queue of idle objects of one kind, with the create and
// destroy functions its owner supplies. Get hands out the oldest idle object, or a new one.
//
// T is a handle (engine::Ref<X>, a pointer, a shared_ptr) or a plain value; "none" is T's
// default value. For handles the pool also guards its queue: an empty or destroyed handle given
// back is refused, the same object given back twice is queued once, and idle objects destroyed
// behind the pool's back are skipped by Get.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "engine/platform/log.h"

namespace OrvBasic::Common {

namespace pool_detail {

// A handle that can read as none (null, or a Ref whose target is gone).
template <class T>
concept NullableHandle = requires(const T& v) {
  { v == nullptr } -> std::convertible_to<bool>;
};

template <class T>
bool IsNone(const T& value) {
  if constexpr (NullableHandle<T>) {
    return value == nullptr;
  } else {
    return false;
  }
}

}  // namespace pool_detail

template <class T>
class ObjectPool {
 public:
  using Callback = std::function<void(T)>;
  // Makes one T and hands it to the callback it is given, at once or later.
  using CreatObjectFun = std::function<void(Callback)>;
  using DestroyObjectFun = std::function<void(T)>;

  explicit ObjectPool(CreatObjectFun c = nullptr, DestroyObjectFun d = nullptr) : core_(std::make_shared<Core>()) {
    core_->creatFun = std::move(c);
    core_->destroyFun = std::move(d);
  }
  ObjectPool(ObjectPool&&) noexcept = default;
  ObjectPool& operator=(ObjectPool&&) noexcept = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // The largest number of idle objects kept; a negative limit keeps none.
  void SetMaxLimit(int32_t v) { core_->maxLimit = v; }
  int32_t maxLimit() const { return core_->maxLimit; }
  // Idle objects queued (handles destroyed while idle included until Get passes them).
  size_t Count() const { return core_->pool.size(); }

  // The oldest idle object, or Create().
  T Get() {
    if (auto idle = TakeIdle()) return std::move(*idle);
    return Create();
  }
  // The oldest idle object handed to `callback` at once, or CreateAsync(callback).
  void GetAsync(Callback callback) {
    if (auto idle = TakeIdle()) {
      if (callback) callback(std::move(*idle));
      return;
    }
    CreateAsync(std::move(callback));
  }

  // Calls the create function and returns what it answered by the time it returned; none when
  // there is no create function or it answers later. A later answer is not lost: it joins the
  // idle queue (or is disposed of when the pool is gone by then).
  T Create() {
    if (!core_->creatFun) return T{};
    auto slot = std::make_shared<Slot>();
    std::weak_ptr<Core> weak = core_;
    DestroyObjectFun fallbackDestroy = core_->destroyFun;
    const CreatObjectFun creat = core_->creatFun;  // the call may replace or drop the pool
    creat([slot, weak, fallbackDestroy](T value) {
      if (!slot->returned && !slot->answered) {
        slot->value = std::move(value);
        slot->answered = true;
        return;
      }
      if (auto core = weak.lock()) {
        AddTo(*core, std::move(value));
      } else if (fallbackDestroy && !pool_detail::IsNone(value)) {
        fallbackDestroy(std::move(value));
      }
    });
    slot->returned = true;
    return std::move(slot->value);
  }
  // Calls the create function with `callback`; without one, `callback` gets none at once.
  void CreateAsync(Callback callback) {
    if (!core_->creatFun) {
      if (callback) callback(T{});
      return;
    }
    const CreatObjectFun creat = core_->creatFun;
    creat(callback ? std::move(callback) : Callback([](T) {}));
  }

  // Queues `value` while fewer than maxLimit objects are idle; otherwise hands it to the
  // destroy function (or drops it when there is none).
  void Add(T value) { AddTo(*core_, std::move(value)); }

  // Every idle object, oldest first, to the destroy function; then the queue is empty.
  void Clear() {
    // Taken out first: a destroy function that gives objects back must not disturb the walk.
    std::deque<T> idle;
    idle.swap(core_->pool);
    if (!core_->destroyFun) return;
    const DestroyObjectFun destroy = core_->destroyFun;
    for (T& v : idle)
      if (!pool_detail::IsNone(v)) destroy(std::move(v));
  }

 private:
  struct Core {
    int32_t maxLimit = std::numeric_limits<int32_t>::max();
    std::deque<T> pool;
    CreatObjectFun creatFun;
    DestroyObjectFun destroyFun;
  };
  struct Slot {
    T value{};
    bool answered = false;
    bool returned = false;
  };

  static void AddTo(Core& core, T value) {
    if constexpr (pool_detail::NullableHandle<T>) {
      if (pool_detail::IsNone(value)) {
        engine::Log::Warning("ObjectPool: an empty or destroyed object was given back; ignored");
        return;
      }
      if constexpr (std::equality_comparable<T>) {
        if (std::find(core.pool.begin(), core.pool.end(), value) != core.pool.end()) {
          engine::Log::Warning("ObjectPool: an object was given back while already idle; kept once");
          return;
        }
      }
      // Idle objects destroyed behind the pool's back must not hold places under the limit.
      if (static_cast<int64_t>(core.pool.size()) >= core.maxLimit)
        std::erase_if(core.pool, [](const T& v) { return pool_detail::IsNone(v); });
    }
    if (static_cast<int64_t>(core.pool.size()) < core.maxLimit) {
      core.pool.push_back(std::move(value));
    } else if (core.destroyFun) {
      const DestroyObjectFun destroy = core.destroyFun;
      destroy(std::move(value));
    }
  }

  std::optional<T> TakeIdle() {
    auto& pool = core_->pool;
    while (!pool.empty()) {
      T v = std::move(pool.front());
      pool.pop_front();
      if (!pool_detail::IsNone(v)) return v;
    }
    return std::nullopt;
  }

  std::shared_ptr<Core> core_;  // shared with the callbacks of Create, which may answer late
};

}  // namespace OrvBasic::Common

// PoolManager<TKey, T>: one ObjectPool<T> per key (a template asset key, an item kind), made on
// first use. The manager's create and destroy functions take the key as well.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "framework/pool/object_pool.h"

namespace OrvBasic::Common {

template <class TKey, class T>
class PoolManager {
 public:
  using Callback = std::function<void(T)>;
  using CreatObjectFun = std::function<void(const TKey&, Callback)>;
  using DestroyObjectFun = std::function<void(const TKey&, T)>;

  explicit PoolManager(CreatObjectFun c = nullptr, DestroyObjectFun d = nullptr)
      : creatFun_(std::move(c)), destroyFun_(std::move(d)) {}
  PoolManager(const PoolManager&) = delete;
  PoolManager& operator=(const PoolManager&) = delete;

  // The limit given to pools made from now on.
  void SetMaxLimit(int32_t v) { maxLimit_ = v; }
  int32_t maxLimit() const { return maxLimit_; }

  // The pool of `key`, made with the current limit when it does not exist yet.
  ObjectPool<T>& AddPool(const TKey& key) {
    if (auto it = pools_.find(key); it != pools_.end()) return it->second;
    // The pool keeps copies of the manager's functions, so it never points back at the manager.
    typename ObjectPool<T>::CreatObjectFun creat = [c = creatFun_, key](Callback callback) {
      if (c) {
        c(key, std::move(callback));
      } else if (callback) {
        callback(T{});
      }
    };
    typename ObjectPool<T>::DestroyObjectFun destroy = [d = destroyFun_, key](T value) {
      if (d) d(key, std::move(value));
    };
    ObjectPool<T>& pool = pools_.emplace(key, ObjectPool<T>(std::move(creat), std::move(destroy))).first->second;
    pool.SetMaxLimit(maxLimit_);
    return pool;
  }

  // An idle object of `key` or a new one; none (and no pool made) when `key` has no pool yet
  // and the manager has no create function.
  T Get(const TKey& key) {
    ObjectPool<T>* pool = PoolFor(key);
    return pool ? pool->Get() : T{};
  }
  void GetAsync(const TKey& key, Callback callback) {
    ObjectPool<T>* pool = PoolFor(key);
    if (!pool) {
      if (callback) callback(T{});
      return;
    }
    pool->GetAsync(std::move(callback));
  }

  void Add(const TKey& key, T value) { AddPool(key).Add(std::move(value)); }

  // Disposes of the idle objects of `key` and forgets its pool.
  void Clear(const TKey& key) {
    auto node = pools_.extract(key);
    // Out of the map before it is cleared: what a destroy function gives back lands in a new pool.
    if (node) node.mapped().Clear();
  }
  // Every pool cleared, in key order; then there are none.
  void ClearAll() {
    std::map<TKey, ObjectPool<T>> pools;
    pools.swap(pools_);
    for (auto& [key, pool] : pools) pool.Clear();
  }

  bool HasPool(const TKey& key) const { return pools_.count(key) != 0; }
  // The pool of `key`, or null; for inspection.
  ObjectPool<T>* FindPool(const TKey& key) {
    auto it = pools_.find(key);
    return it == pools_.end() ? nullptr : &it->second;
  }
  size_t PoolCount() const { return pools_.size(); }

 private:
  ObjectPool<T>* PoolFor(const TKey& key) {
    if (auto it = pools_.find(key); it != pools_.end()) return &it->second;
    if (!creatFun_) return nullptr;
    return &AddPool(key);
  }

  int32_t maxLimit_ = std::numeric_limits<int32_t>::max();
  std::map<TKey, ObjectPool<T>> pools_;
  CreatObjectFun creatFun_;
  DestroyObjectFun destroyFun_;
};

}  // namespace OrvBasic::Common

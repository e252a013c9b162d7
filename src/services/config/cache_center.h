// CacheCenter: loads a prepared list of cache items strictly one after another, one step per
// OnUpdate, and keeps each loaded item by its key until Clear.
//
//   cc.AddReadyCache(std::make_unique<CacheAsset>("hall", "Game/UI/UIHall", &assets));
//   cc.OnDownOver.Add(Action<>(this, &Loader::OnLoaded));
//   cc.StartDown();   // then cc.OnUpdate() once per frame
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/event/action.h"
#include "services/config/cache_items.h"

namespace OrvBasic::Common {

// An event: actions added and removed by equality, called in the order added. Actions added
// or removed while it is raised take effect from the next raise.
template <class... Args>
class ActionList {
 public:
  void Add(Action<Args...> action) {
    if (action) actions_.push_back(std::move(action));
  }
  // Removes one action equal to `action`; false when none is.
  bool Remove(const Action<Args...>& action) {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
      if (*it == action) {
        actions_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Invoke(Args... args) const {
    const std::vector<Action<Args...>> snapshot = actions_;
    for (const auto& a : snapshot) a.Invoke(args...);
  }
  size_t size() const { return actions_.size(); }

 private:
  std::vector<Action<Args...>> actions_;
};

class CacheCenter {
 public:
  CacheCenter();
  ~CacheCenter();
  CacheCenter(const CacheCenter&) = delete;
  CacheCenter& operator=(const CacheCenter&) = delete;

  // Every item of the list has loaded (raised at once by StartDown on an empty list).
  ActionList<> OnDownOver;
  // One item has loaded, with or without an Error; it is already stored under its key.
  ActionList<CacheBase&> OnCacheDownOver;

  // Appends `cb` to the load list (also while loading: it loads in its turn).
  void AddReadyCache(std::unique_ptr<CacheBase> cb);
  // Starts loading the list. On a centre that already holds data it only logs.
  void StartDown();
  // The loaded item of `key`, or null; valid until Clear.
  CacheBase* Get(const std::string& key) const;
  template <class T>
  T* Get(const std::string& key) const {
    return dynamic_cast<T*>(Get(key));
  }
  // Advances loading; once per frame.
  void OnUpdate();
  // Unloads every item that has no Error, forgets the list and the loaded items, then calls
  // `over`. Safe from inside the centre's own events: the items live until the event returns.
  void Clear(std::function<void()> over = {});

  bool HaveData() const { return haveData; }
  // The item loading now, or null.
  CacheBase* Current() const { return curcache; }
  size_t Count() const { return _cacheDic.size(); }

 private:
  void GoNext();

  std::unordered_map<std::string, CacheBase*> _cacheDic;  // into _readCache
  std::vector<std::unique_ptr<CacheBase>> _readCache;
  int32_t readIndex = 0;
  CacheBase* curcache = nullptr;
  bool haveData = false;
  // Raised events in progress, and the items cleared meanwhile (freed when the last returns).
  int32_t dispatching_ = 0;
  std::vector<std::unique_ptr<CacheBase>> retired_;
  // Bumped by Clear, so a load step that raised an event can tell the list was replaced.
  uint64_t generation_ = 0;
};

}  // namespace OrvBasic::Common

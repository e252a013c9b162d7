// CacheCenter: the load list, its one-item-at-a-time steps, and clearing.
#include "services/config/cache_center.h"

#include "engine/platform/log.h"
#include "framework/common/log_helper.h"
#include "framework/common/xdebug.h"

namespace OrvBasic::Common {

namespace {

// Counts a raised event; the last one to return frees the items cleared meanwhile.
struct Dispatch {
  // Raises can nest, for example when a listener calls StartDown on an empty list: depth goes 1,
  // 2, 1, 0 and the retired items are freed only at 0.
  Dispatch(int32_t& depth, std::vector<std::unique_ptr<CacheBase>>& retired) : depth(depth), retired(retired) { ++depth; }
  ~Dispatch() {
    if (--depth == 0) retired.clear();
  }
  int32_t& depth;
  std::vector<std::unique_ptr<CacheBase>>& retired;
};

}  // namespace

CacheCenter::CacheCenter() { _readCache.reserve(30); }

CacheCenter::~CacheCenter() = default;

void CacheCenter::AddReadyCache(std::unique_ptr<CacheBase> cb) {
  if (!cb) {
    engine::Log::Warning("CacheCenter: no item to add");
    return;
  }
  // The vector may grow while items are in use: _cacheDic and curcache point at the items
  // themselves, which do not move.
  _readCache.push_back(std::move(cb));
}

void CacheCenter::StartDown() {
  if (haveData) {
    XDebug::LogError("CacheCenter Have Data", LogHelper::SYS);
    return;
  }
  // Set first: an empty list finishes inside GoNext, and its listeners may clear the centre.
  haveData = true;
  Dispatch d(dispatching_, retired_);
  GoNext();
}

// Starts one item and returns; OnUpdate calls again once it is done. With two items readIndex goes
// 0, 1, 2, and the third call raises OnDownOver.
void CacheCenter::GoNext() {
  if (readIndex >= static_cast<int32_t>(_readCache.size())) {
    curcache = nullptr;
    OnDownOver.Invoke();
    return;
  }
  curcache = _readCache[readIndex].get();
  curcache->OnLoad();
  ++readIndex;
}

CacheBase* CacheCenter::Get(const std::string& key) const {
  auto it = _cacheDic.find(key);
  return it == _cacheDic.end() ? nullptr : it->second;
}

void CacheCenter::OnUpdate() {
  if (!curcache || !curcache->IsDone()) return;
  CacheBase* done = curcache;
  const std::string& key = done->Key();
  if (_cacheDic.count(key)) XDebug::LogError("CacheCenter Have Data:" + key, LogHelper::SYS);
  if (!done->Error().empty()) XDebug::LogError(done->Error() + ":" + key, LogHelper::SYS);
  // Stored before the event so listeners can Get it, failed items included. On a duplicate key the
  // later item wins, while the earlier one stays owned by _readCache.
  _cacheDic[key] = done;
  Dispatch d(dispatching_, retired_);
  const uint64_t generation = generation_;
  OnCacheDownOver.Invoke(*done);
  // If a listener cleared and restarted the list, its first item is already loading, and another
  // GoNext would start the second too early.
  if (generation == generation_) GoNext();
}

void CacheCenter::Clear(std::function<void()> over) {
  for (const auto& item : _readCache)
    if (item->Error().empty()) item->OnUnload();
  if (dispatching_ > 0) {
    // The item whose event is running is among these, so ownership moves to retired_ instead of
    // ending here.
    for (auto& item : _readCache) retired_.push_back(std::move(item));
  }
  _readCache.clear();
  _cacheDic.clear();
  readIndex = 0;
  haveData = false;
  curcache = nullptr;
  ++generation_;
  // Called last, when the centre is empty again, so it can add items and call StartDown.
  if (over) over();
}

}  // namespace OrvBasic::Common

// Dispatcher: lists, walks and the graveyard that keeps removed receivers alive until no walk
// can still touch them.
#include "framework/event/dispatcher.h"

#include <string>

#include "framework/common/log_helper.h"
#include "framework/common/xdebug.h"

namespace EventDispatchSync {

Dispatcher::WalkScope::WalkScope(Dispatcher& d, ReceiverList& list) : d_(d), list_(list) {
  ++d_.walkDepth_;
  list_.walks.push_back(&next);
}

Dispatcher::WalkScope::~WalkScope() {
  // Walks nest strictly (a dispatch inside a call ends before the call returns).
  list_.walks.pop_back();
  if (--d_.walkDepth_ == 0) d_.ReleaseGraveyard();
}

void Dispatcher::Dispatch(int32_t id, const std::any& data, PayloadType type) {
  Walk(id, type, [&data](IReceiver& r) { return r.InvokeUntyped(data); });
}

std::optional<PayloadType> Dispatcher::GetType(int32_t id) const {
  auto it = mReceiverTypeDic.find(id);
  if (it == mReceiverTypeDic.end()) return std::nullopt;
  return it->second;
}

void Dispatcher::Clear() {
  auto lists = std::move(mReceiverDic);
  mReceiverDic.clear();
  mReceiverTypeDic.clear();
  if (walkDepth_ > 0) {
    for (auto& [id, list] : lists) {
      for (auto& r : list->receivers) releasedReceivers_.push_back(std::move(r));
      list->receivers.clear();
      for (size_t* next : list->walks) *next = 0;
      releasedLists_.push_back(std::move(list));
    }
  }
  // `lists` goes here when nothing walks; receivers' captures may call back into the bus, which
  // already reads as empty.
}

size_t Dispatcher::ReceiverCount(int32_t id) const {
  auto it = mReceiverDic.find(id);
  return it == mReceiverDic.end() ? 0 : it->second->receivers.size();
}

void Dispatcher::ReportUntypedMismatch(PayloadType expected, const std::any& data) {
  XDebug::LogWarning(std::string("EventDispatch: an untyped payload of type ") + data.type().name() +
                         " was not delivered to a receiver of type " + expected.name(),
                     LogHelper::SYS);
}

Dispatcher::ReceiverList* Dispatcher::FindList(int32_t id) {
  auto it = mReceiverDic.find(id);
  return it == mReceiverDic.end() ? nullptr : it->second.get();
}

Dispatcher::ReceiverList& Dispatcher::ListFor(int32_t id) {
  auto& slot = mReceiverDic[id];
  if (!slot) slot = std::make_unique<ReceiverList>();
  return *slot;
}

void Dispatcher::RemoveAt(int32_t id, ReceiverList& list, size_t pos) {
  std::unique_ptr<IReceiver> removed = std::move(list.receivers[pos]);
  list.receivers.erase(list.receivers.begin() + static_cast<std::ptrdiff_t>(pos));
  for (size_t* next : list.walks)
    if (pos < *next) --*next;
  if (list.receivers.empty() && FindList(id) == &list) mReceiverTypeDic.erase(id);
  // The receiver may be the one being called right now: keep it until the walks are over.
  if (walkDepth_ > 0) releasedReceivers_.push_back(std::move(removed));
}

void Dispatcher::DropGone(int32_t id, ReceiverList& list, const IReceiver* gone) {
  // Found by identity: a failed call runs no code, so its position is still the one the walk
  // read, but looking it up keeps this correct whatever the walk did.
  for (size_t i = 0; i < list.receivers.size(); ++i) {
    if (list.receivers[i].get() != gone) continue;
    XDebug::LogWarning("EventDispatch: dropped a receiver of event " + std::to_string(id) +
                           " whose target was destroyed without unregistering",
                       LogHelper::SYS);
    RemoveAt(id, list, i);
    return;
  }
}

void Dispatcher::ReleaseGraveyard() {
  // Destroying a receiver may run its captures' destructors, which may use the bus again and
  // bury more: loop until the graveyard stays empty.
  while (!releasedReceivers_.empty() || !releasedLists_.empty()) {
    auto receivers = std::move(releasedReceivers_);
    auto lists = std::move(releasedLists_);
    releasedReceivers_.clear();
    releasedLists_.clear();
  }
}

}  // namespace EventDispatchSync

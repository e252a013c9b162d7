// EventDispatch: the process's event bus, a static facade over one Dispatcher.
//
// The bus belongs to the engine run: the first use of the facade under a new engine finds it
// empty, as if Clear had been called, so receivers (and recorded payload types) never leak from
// one run, or one test, into the next. Within a run, owners register their receivers when they
// come to life or are shown and remove them when closed, hidden or destroyed; a receiver bound
// to an engine object that died without unregistering is dropped, never called.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "framework/event/dispatcher.h"

namespace EventDispatchSync {

class EventDispatch {
 public:
  EventDispatch() = delete;

  template <class T>
  static bool RegisterReceiver(int32_t subID, Action<T> action) {
    return mDispatcher().RegisterReceiver<T>(subID, std::move(action));
  }
  // `EventDispatch::RegisterReceiver(EventConst::UpdateGold, this, &UIHall::OnUpdateGold)`.
  template <class C, class M>
  static bool RegisterReceiver(int32_t subID, C* target, M method) {
    return mDispatcher().RegisterReceiver(subID, target, method);
  }

  template <class T>
  static void UnRegisterReceiver(int32_t subID, const Action<T>& action) {
    mDispatcher().UnRegisterReceiver<T>(subID, action);
  }
  template <class C, class M>
  static void UnRegisterReceiver(int32_t subID, C* target, M method) {
    mDispatcher().UnRegisterReceiver(subID, target, method);
  }

  // The payload type is always named: `EventDispatch::Dispatch<int64_t>(EventConst::UpdateGold, gold)`.
  template <class T>
  static void Dispatch(int32_t subID, std::type_identity_t<T> data) {
    mDispatcher().Dispatch<T>(subID, std::move(data));
  }

  static std::optional<PayloadType> GetType(int32_t varEventID) { return mDispatcher().GetType(varEventID); }
  static void Clear() { mDispatcher().Clear(); }

  // The process-wide dispatcher, emptied first when a new engine run has begun.
  static Dispatcher& mDispatcher();
};

}  // namespace EventDispatchSync

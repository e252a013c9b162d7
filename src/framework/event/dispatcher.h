// Dispatcher: the engine of the event bus. Receivers are kept per event id in registration order,
// each with the payload type it takes; a dispatch calls, one after another, every receiver of the
// id that takes the dispatched type, walking the live list so that receivers may register and
// unregister (themselves or others) from inside a call.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/event/action.h"
#include "framework/event/payload_type.h"

namespace EventDispatchSync {

template <class T>
using Action = OrvBasic::Common::Action<T>;

namespace detail {
// The single payload type of a handler method `void (C::*)(T)`.
template <class M>
struct SingleParam;
template <class T>
struct SingleParam<std::tuple<T>> {
  using type = T;
};
template <class M>
using MethodPayload = typename SingleParam<typename OrvBasic::Common::detail::MethodTraits<M>::Params>::type;
}  // namespace detail

class Dispatcher {
 public:
  class IReceiver {
   public:
    virtual ~IReceiver() = default;
    // Does this receiver take payloads of `type`?
    bool IsType(PayloadType type) const { return type == type_; }
    // Delivers an untyped payload, converted to this receiver's own type. A payload that does not
    // hold that type is not delivered (and logged on the SYS channel). False when the receiver's
    // engine target is gone.
    virtual bool InvokeUntyped(const std::any& data) = 0;
    // False once the receiver's engine target has been destroyed.
    virtual bool Alive() const = 0;
    PayloadType type() const { return type_; }

   protected:
    explicit IReceiver(PayloadType type) : type_(type) {}

   private:
    PayloadType type_;
  };

  template <class T>
  class Receiver final : public IReceiver {
   public:
    explicit Receiver(Action<T> action) : IReceiver(PayloadType::Of<T>()), mReceiver(std::move(action)) {}

    // Calls the action; false (and nothing called) when its engine target is gone.
    bool Invoke(T data) { return mReceiver.Invoke(std::move(data)); }
    bool InvokeUntyped(const std::any& data) override {
      if constexpr (std::is_same_v<T, std::any>) {
        return Invoke(data);
      } else if (const T* value = std::any_cast<T>(&data)) {
        return Invoke(*value);
      } else {
        ReportUntypedMismatch(type(), data);
        return Alive();
      }
    }
    bool Alive() const override { return mReceiver.Alive(); }

    bool Equals(const IReceiver* other) const {
      if (!other || !other->IsType(type())) return false;
      auto* same = dynamic_cast<const Receiver*>(other);
      return same && same->mReceiver == mReceiver;
    }
    bool Equals(const Action<T>& action) const { return mReceiver == action; }

   private:
    Action<T> mReceiver;
  };

  Dispatcher() = default;
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Appends a receiver to `id`; false for an absent action (or one whose target is already gone)
  // and for one already registered under `id` with the same payload type.
  template <class T>
  bool RegisterReceiver(int32_t id, Action<T> action) {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "payload types are plain value types");
    if (!action.Alive()) return false;
    const PayloadType type = PayloadType::Of<T>();
    if (!mReceiverTypeDic.contains(id)) mReceiverTypeDic.emplace(id, type);
    auto receiver = std::make_unique<Receiver<T>>(std::move(action));
    ReceiverList& list = ListFor(id);
    for (const auto& r : list.receivers)
      if (receiver->Equals(r.get())) return false;
    list.receivers.push_back(std::move(receiver));
    return true;
  }
  // The handler `method` of `target`; the payload type is the method's parameter type.
  template <class C, class M>
  bool RegisterReceiver(int32_t id, C* target, M method) {
    return RegisterReceiver<detail::MethodPayload<M>>(id, Action<detail::MethodPayload<M>>(target, method));
  }

  // Removes every receiver of `id` with payload type T whose action equals `action`.
  template <class T>
  void UnRegisterReceiver(int32_t id, const Action<T>& action) {
    ReceiverList* list = FindList(id);
    if (!list) return;
    const PayloadType type = PayloadType::Of<T>();
    for (size_t i = list->receivers.size(); i-- > 0;) {
      IReceiver* r = list->receivers[i].get();
      if (r->IsType(type) && static_cast<Receiver<T>*>(r)->Equals(action)) RemoveAt(id, *list, i);
    }
  }
  template <class C, class M>
  void UnRegisterReceiver(int32_t id, C* target, M method) {
    UnRegisterReceiver<detail::MethodPayload<M>>(id, Action<detail::MethodPayload<M>>(target, method));
  }

  // Calls every receiver of `id` that takes T, each with its own copy of `data`. T is named by
  // the caller (never deduced), so a literal can't silently pick the wrong payload type.
  template <class T>
  void Dispatch(int32_t id, std::type_identity_t<T> data) {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "payload types are plain value types");
    Walk(id, PayloadType::Of<T>(), [&data](IReceiver& r) { return static_cast<Receiver<T>&>(r).Invoke(data); });
  }
  // The untyped dispatch: every receiver of `id` that takes `type` gets `data` converted to it.
  void Dispatch(int32_t id, const std::any& data, PayloadType type);

  // The payload type of the first receiver registered since the id's list was last empty.
  std::optional<PayloadType> GetType(int32_t id) const;
  // Drops every receiver of every id; a dispatch under way calls nobody else.
  void Clear();

  // Receivers registered under `id` (alive or not), for tests and tools.
  size_t ReceiverCount(int32_t id) const;

 private:
  struct ReceiverList {
    std::vector<std::unique_ptr<IReceiver>> receivers;
    // The position of the next receiver of every dispatch walking this list right now.
    std::vector<size_t*> walks;
  };

  // Registers a walk over a list for its lifetime; while any walk runs, removed receivers and
  // cleared lists are kept in the graveyard, since the walk (or the receiver's own call) may
  // still be using them.
  class WalkScope {
   public:
    WalkScope(Dispatcher& d, ReceiverList& list);
    ~WalkScope();
    WalkScope(const WalkScope&) = delete;
    size_t next = 0;

   private:
    Dispatcher& d_;
    ReceiverList& list_;
  };

  template <class Call>
  void Walk(int32_t id, PayloadType type, Call&& call) {
    ReceiverList* list = FindList(id);
    if (!list) return;
    WalkScope walk(*this, *list);
    // Re-read the length at every step: receivers appended by a call are reached.
    while (walk.next < list->receivers.size()) {
      const size_t at = walk.next++;
      IReceiver* r = list->receivers[at].get();
      if (!r->IsType(type)) continue;
      // `call` answers false, having called nothing, when the receiver's target is gone.
      if (!call(*r)) DropGone(id, *list, r);
    }
  }

  static void ReportUntypedMismatch(PayloadType expected, const std::any& data);

  ReceiverList* FindList(int32_t id);
  ReceiverList& ListFor(int32_t id);
  // Removes the receiver at `pos`; walks over the list keep pointing at the receiver that followed.
  void RemoveAt(int32_t id, ReceiverList& list, size_t pos);
  // A receiver whose engine target died without unregistering: it is removed on its owner's behalf.
  void DropGone(int32_t id, ReceiverList& list, const IReceiver* gone);
  void ReleaseGraveyard();

  std::unordered_map<int32_t, std::unique_ptr<ReceiverList>> mReceiverDic;
  std::unordered_map<int32_t, PayloadType> mReceiverTypeDic;
  int32_t walkDepth_ = 0;
  std::vector<std::unique_ptr<IReceiver>> releasedReceivers_;
  std::vector<std::unique_ptr<ReceiverList>> releasedLists_;
};

}  // namespace EventDispatchSync

// PointerRelay.
#include "ui/framework/pointer_relay.h"

#include <algorithm>

#include "engine/core/scene_object.h"

// Keeps subscribers in the order they were added and runs them from a copy of the list. Add reuses
// an object's relay, so its subscribers share one set of lists.
PointerRelay::Handlers& PointerRelay::Handlers::operator+=(Handler h) {
  if (h) handlers_.push_back(std::move(h));
  return *this;
}

PointerRelay::Handlers& PointerRelay::Handlers::operator-=(const Handler& h) {
  for (size_t i = handlers_.size(); i-- > 0;) {
    if (handlers_[i] == h) {
      handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return *this;
}

void PointerRelay::Handlers::Invoke(engine::PointerEventData& e) {
  // A snapshot: handlers may subscribe or unsubscribe while these run.
  const std::vector<Handler> snapshot = handlers_;
  for (const Handler& h : snapshot) h.Invoke(e);
  // Prunes the live list, not the snapshot, so handlers subscribed during the run are kept.
  std::erase_if(handlers_, [](const Handler& h) { return !h.Alive(); });
}

PointerRelay* PointerRelay::Add(engine::SceneObject* obj) {
  if (!obj) return nullptr;
  if (auto* relay = obj->GetComponent<PointerRelay>()) return relay;
  return obj->AddComponent<PointerRelay>();
}

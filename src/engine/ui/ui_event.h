// UIEvent: a list of plain callbacks (a button's click, an input field's edits). Listeners are
// bound to the live component they were added to: a copy of the component (an instantiated
// template) starts with none, and whoever builds the copy wires it again.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint32_t;

  UIEvent() = default;
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) = delete;

  ListenerId AddListener(Listener listener) {
    if (!listener) return 0;
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls the listeners in the order they were added. One removed during the call is not
  // called any more; one added during it waits for the next Invoke.
  void Invoke(Args... args) {
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) {
      bool live = false;
      for (const Entry& l : listeners_) live = live || l.id == e.id;
      if (live) e.listener(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace engine

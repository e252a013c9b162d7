// Application events: listeners run in subscription order.
#include "engine/platform/app_events.h"

#include <exception>
#include <string>

#include "engine/platform/log.h"

namespace engine {

int32_t AppEvents::OnPause(Callback callback) { return Add(pause_, std::move(callback)); }
int32_t AppEvents::OnResume(Callback callback) { return Add(resume_, std::move(callback)); }
int32_t AppEvents::OnQuit(Callback callback) { return Add(quit_, std::move(callback)); }

int32_t AppEvents::Add(ListenerMap& listeners, Callback callback) {
  int32_t id = nextId_++;
  if (callback) listeners[id] = Listener{std::move(callback)};
  return id;
}

void AppEvents::Remove(int32_t id) {
  for (ListenerMap* listeners : {&pause_, &resume_, &quit_}) {
    auto it = listeners->find(id);
    if (it == listeners->end()) continue;
    // Erasing now could destroy the very callback that is running.
    if (raiseDepth_ > 0) {
      it->second.removed = true;
    } else {
      listeners->erase(it);
    }
  }
}

void AppEvents::RaisePause() {
  if (paused_) return;
  paused_ = true;
  Raise(pause_, "pause");
}

void AppEvents::RaiseResume() {
  if (!paused_) return;
  paused_ = false;
  Raise(resume_, "resume");
}

void AppEvents::RaiseQuit() {
  quitRequested_ = true;
  if (quitRaised_) return;
  quitRaised_ = true;  // before the calls, so a listener that raises quit again is a no-op
  Raise(quit_, "quit");
}

void AppEvents::Raise(ListenerMap& listeners, const char* what) {
  // Listeners subscribed by a callback wait for the next notification.
  const int32_t lastId = nextId_ - 1;
  ++raiseDepth_;
  for (auto it = listeners.begin(); it != listeners.end() && it->first <= lastId; ++it) {
    if (it->second.removed) continue;
    try {
      it->second.callback();
    } catch (const std::exception& e) {
      Log::Error(std::string("AppEvents: a ") + what + " listener threw: " + e.what());
    } catch (...) {
      Log::Error(std::string("AppEvents: a ") + what + " listener threw");
    }
  }
  if (--raiseDepth_ == 0) Sweep();
}

void AppEvents::Sweep() {
  for (ListenerMap* listeners : {&pause_, &resume_, &quit_}) {
    std::erase_if(*listeners, [](const auto& entry) { return entry.second.removed; });
  }
}

}  // namespace engine

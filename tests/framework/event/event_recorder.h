// A recorder of received events for the bus tests: named listeners whose handlers append
// "name:payload" to one shared log, in call order.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skyhull_test {

struct EventLog {
  std::vector<std::string> calls;
};

struct Listener {
  Listener(EventLog& log, std::string name) : log(&log), name(std::move(name)) {}

  void OnInt(int32_t v) {
    Record(std::to_string(v));
    if (then) then();
  }
  void OnLong(int64_t v) { Record("long " + std::to_string(v)); }
  void OnFloat(float v) { Record("float " + std::to_string(v)); }
  void OnAny(std::any v) {
    const int32_t* boxed = std::any_cast<int32_t>(&v);
    Record(boxed ? "any " + std::to_string(*boxed) : "any ?");
  }
  void Record(const std::string& what) { log->calls.push_back(name + ":" + what); }

  EventLog* log;
  std::string name;
  // Runs after OnInt has recorded: the place for a listener's side effect on the bus.
  std::function<void()> then;
};

}  // namespace skyhull_test

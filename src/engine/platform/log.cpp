// Engine log: one mutex guards listeners, the pending queue and the console sink.
#include "engine/platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

namespace {

struct PendingLine {
  LogLevel level;
  std::string message;
};

struct LogState {
  std::recursive_mutex mutex;  // recursive: a main-thread listener may log while being called
  std::map<int32_t, Log::Listener> threaded;
  std::map<int32_t, Log::Listener> mainThread;
  std::deque<PendingLine> pending;
  int32_t nextId = 1;
  LogLevel minLevel = LogLevel::Debug;
  bool console = true;
  std::thread::id mainThreadId = std::this_thread::get_id();
  std::shared_ptr<spdlog::logger> sink;
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

void CallMainThreadListeners(LogState& s, LogLevel level, std::string_view message) {
  // Copy first: a listener may add or remove listeners while it runs.
  auto listeners = s.mainThread;
  for (auto& [id, listener] : listeners) listener(level, message, {});
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level < s.minLevel) return;
  if (s.console) {
    if (!s.sink) {
      s.sink = spdlog::stderr_color_mt("skyhull");
      s.sink->set_pattern("%^[%l]%$ %v");
      s.sink->set_level(spdlog::level::trace);
    }
    s.sink->log(ToSpd(level), "{}", message);
  }
  for (auto& [id, listener] : s.threaded) listener(level, message, {});
  if (std::this_thread::get_id() == s.mainThreadId) {
    CallMainThreadListeners(s, level, message);
  } else if (!s.mainThread.empty()) {
    s.pending.push_back({level, std::string(message)});
  }
}

int32_t Log::AddListener(Listener listener, bool threaded) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int32_t id = s.nextId++;
  (threaded ? s.threaded : s.mainThread)[id] = std::move(listener);
  return id;
}

void Log::RemoveListener(int32_t id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.threaded.erase(id);
  s.mainThread.erase(id);
}

void Log::DispatchPending() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  while (!s.pending.empty()) {
    PendingLine line = std::move(s.pending.front());
    s.pending.pop_front();
    CallMainThreadListeners(s, line.level, line.message);
  }
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minLevel = level;
}

void Log::SetConsole(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().console = enabled;
}

void Log::BindMainThread() {
  std::lock_guard lock(State().mutex);
  State().mainThreadId = std::this_thread::get_id();
}

}  // namespace engine

// Engine log: one mutex guards listeners, the pending queue and the console sink.
#include "engine/platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

struct PendingLine {
  LogLevel level;
  std::string message;
};

// Lines from other threads wait here for the main thread; past this many the oldest go.
constexpr size_t kMaxPending = 10000;

struct LogState {
  std::recursive_mutex mutex;  // recursive: a main-thread listener may log while being called
  std::map<int32_t, Log::Listener> threaded;
  std::map<int32_t, Log::Listener> mainThread;
  std::deque<PendingLine> pending;
  int32_t nextId = 1;
  LogLevel minLevel = LogLevel::Debug;
  bool console = true;
  LogLevel consoleLevel = LogLevel::Info;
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

// Calls each listener of `which` that is still registered when its turn comes: a listener may
// remove itself or others while it runs, and a removed one is not called again.
void CallListeners(LogState& s, std::map<int32_t, Log::Listener>& which, LogLevel level, std::string_view message) {
  std::vector<int32_t> ids;
  ids.reserve(which.size());
  for (auto& [id, listener] : which) ids.push_back(id);
  for (int32_t id : ids) {
    auto it = which.find(id);
    if (it == which.end()) continue;
    Log::Listener listener = it->second;  // a copy survives its own removal
    listener(level, message, {});
  }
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
  if (s.console && level >= s.consoleLevel) {
    if (!s.sink) {
      // Not through spdlog's registry, so no other logger's name can clash with ours.
      s.sink = std::make_shared<spdlog::logger>("skyhull", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
      s.sink->set_pattern("%^[%l]%$ %v");
      s.sink->set_level(spdlog::level::trace);
    }
    s.sink->log(ToSpd(level), "{}", message);
  }
  CallListeners(s, s.threaded, level, message);
  if (std::this_thread::get_id() == s.mainThreadId) {
    CallListeners(s, s.mainThread, level, message);
  } else if (!s.mainThread.empty()) {
    if (s.pending.size() >= kMaxPending) s.pending.pop_front();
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
    CallListeners(s, s.mainThread, line.level, line.message);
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

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

void Log::BindMainThread() {
  std::lock_guard lock(State().mutex);
  State().mainThreadId = std::this_thread::get_id();
}

}  // namespace engine

// The engine log: levels, a console sink and listeners. Safe to write from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  // Called with the level, the message and a stack trace (empty where none is known).
  using Listener = std::function<void(LogLevel, std::string_view message, std::string_view stackTrace)>;

  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // A threaded listener runs on whichever thread wrote the line, while the log holds its lock,
  // so it must not write to the log itself. A main-thread listener sees lines written on the
  // main thread at once and lines from other threads when the main thread calls
  // DispatchPending (the engine does so once per frame).
  static int32_t AddListener(Listener listener, bool threaded = false);
  static void RemoveListener(int32_t id);
  static void DispatchPending();

  // Lines below this level are dropped before listeners and the console see them.
  static void SetMinLevel(LogLevel level);
  // The console sink is on by default; tests that count lines may turn it off.
  static void SetConsole(bool enabled);
  // The console shows lines from this level up (info by default, so a player's terminal stays
  // quiet); listeners still get every line from the minimum level up.
  static void SetConsoleLevel(LogLevel level);
  // Marks the calling thread as the main thread (the engine does this when it is created).
  static void BindMainThread();
};

}  // namespace engine

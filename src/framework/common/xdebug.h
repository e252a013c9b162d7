// XDebug: the game's channelled debug log. A line is written through the engine log only when
// its 32-bit channel bit is active, as "[channel name]text". Every channel is off at start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class LogWriteOut;

class XDebug {
 public:
  // One argument of LogErrorFormat; numbers keep their type so format options such as {0:.2f}
  // or {0:x} apply to them.
  using FormatArg = std::variant<int64_t, uint64_t, double, bool, std::string>;

  // True when `key` shares a bit with the active channels.
  static bool Active(uint32_t key);
  // The name registered for exactly `key`, or "NoName".
  static std::string Key2Name(uint32_t key);

  static void Log(std::string_view content, uint32_t key);
  static void LogWarning(std::string_view content, uint32_t key);
  static void LogError(std::string_view content, uint32_t key);
  // "[name]" + `format`, filled with `args` ({0}, {1}, ...), at error level.
  template <class... Args>
  static void LogErrorFormat(uint32_t key, std::string_view format, const Args&... args) {
    if (!Active(key)) return;
    LogErrorFormatArgs(key, format, {ToFormatArg(args)...});
  }
  static void LogErrorFormatArgs(uint32_t key, std::string_view format, const std::vector<FormatArg>& args);

  // The mask of active channels (curState).
  static void SetLogActive(uint32_t state);
  static uint32_t curState();
  // Registers, or replaces, the name of `key`.
  static void AddKeyInfo(uint32_t key, std::string name);

  // The log queue, owned here once set; none unless set.
  static void writeout(std::unique_ptr<LogWriteOut> queue);
  static LogWriteOut* writeout();
  // Releases the log queue when one is set, and forgets it.
  static void SafeReleaseWriteOut();

  // Back to the state at start: no names, every channel off, no log queue. The channel table
  // outlives an engine, so tests that build several runs in one process call this between them.
  static void Reset();

 private:
  template <class T>
  static FormatArg ToFormatArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value;
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      return static_cast<int64_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
      return static_cast<uint64_t>(value);
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<int64_t>(value);
    } else {
      return std::string(std::string_view(value));
    }
  }
};

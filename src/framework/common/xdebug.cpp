// XDebug: channel table, active mask and the formatted lines.
#include "framework/common/xdebug.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <atomic>
#include <map>
#include <mutex>

#include "engine/platform/log.h"
#include "framework/common/log_write_out.h"

namespace {

// Lines may come from any thread, so the table sits behind a lock and the mask is atomic
// (Active is asked on every call, the table only when a line is written).
struct XDebugState {
  std::mutex mutex;
  std::map<uint32_t, std::string> keyDic;
  std::atomic<uint32_t> curState{0};
  std::unique_ptr<LogWriteOut> writeout;
};

XDebugState& State() {
  static XDebugState state;
  return state;
}

std::string Line(uint32_t key, std::string_view content) {
  std::string name = XDebug::Key2Name(key);
  std::string line;
  line.reserve(name.size() + content.size() + 2);
  line += '[';
  line += name;
  line += ']';
  line += content;
  return line;
}

// A channel name becomes part of a format text, so its braces must not read as fields.
std::string EscapeBraces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '{' || c == '}') out += c;
  }
  return out;
}

}  // namespace

bool XDebug::Active(uint32_t key) { return (key & State().curState.load(std::memory_order_relaxed)) != 0; }

std::string XDebug::Key2Name(uint32_t key) {
  XDebugState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.keyDic.find(key);
  return it == s.keyDic.end() ? std::string("NoName") : it->second;
}

void XDebug::Log(std::string_view content, uint32_t key) {
  if (Active(key)) engine::Log::Info(Line(key, content));
}

void XDebug::LogWarning(std::string_view content, uint32_t key) {
  if (Active(key)) engine::Log::Warning(Line(key, content));
}

void XDebug::LogError(std::string_view content, uint32_t key) {
  if (Active(key)) engine::Log::Error(Line(key, content));
}

void XDebug::LogErrorFormatArgs(uint32_t key, std::string_view format, const std::vector<FormatArg>& args) {
  if (!Active(key)) return;
  std::string pattern = "[" + EscapeBraces(Key2Name(key)) + "]" + std::string(format);
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const FormatArg& arg : args) std::visit([&store](const auto& v) { store.push_back(v); }, arg);
  std::string text;
  try {
    text = fmt::vformat(pattern, store);
  } catch (const fmt::format_error& e) {
    // A bad format from a caller still shows its text, with the reason, rather than nothing.
    engine::Log::Warning(fmt::format("XDebug: bad log format \"{}\": {}", format, e.what()));
    text = Line(key, format);
  }
  engine::Log::Error(text);
}

void XDebug::SetLogActive(uint32_t state) { State().curState.store(state, std::memory_order_relaxed); }

uint32_t XDebug::curState() { return State().curState.load(std::memory_order_relaxed); }

void XDebug::AddKeyInfo(uint32_t key, std::string name) {
  XDebugState& s = State();
  std::lock_guard lock(s.mutex);
  s.keyDic[key] = std::move(name);
}

void XDebug::writeout(std::unique_ptr<LogWriteOut> queue) {
  std::unique_ptr<LogWriteOut> old;
  {
    XDebugState& s = State();
    std::lock_guard lock(s.mutex);
    old = std::move(s.writeout);
    s.writeout = std::move(queue);
  }
  // Released outside the lock: releasing waits for the engine log's lock, and a thread that
  // holds that one may be waiting for ours to read a channel name.
  if (old) old->Release();
}

LogWriteOut* XDebug::writeout() {
  XDebugState& s = State();
  std::lock_guard lock(s.mutex);
  return s.writeout.get();
}

void XDebug::SafeReleaseWriteOut() { writeout(nullptr); }

void XDebug::Reset() {
  SafeReleaseWriteOut();
  XDebugState& s = State();
  std::lock_guard lock(s.mutex);
  s.keyDic.clear();
  s.curState.store(0, std::memory_order_relaxed);
}

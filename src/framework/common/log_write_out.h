// LogWriteOut: a queue of engine log lines fed by the engine's threaded log callback, from any
// thread, and optionally drained by a background writer that appends them to a file.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/log.h"

struct LogItem {
  std::string messageString;
  std::string stackTrace;
  engine::LogLevel logType = engine::LogLevel::Info;
  std::chrono::system_clock::time_point time;  // when the line was written; shown in local time
};

class LogWriteOut {
 public:
  // Queue only: lines wait in the queue until someone takes them.
  LogWriteOut();
  // With a writer: a background thread appends each line to `filePath`. When the file cannot
  // be opened this warns and stays a plain queue.
  explicit LogWriteOut(std::string filePath);
  ~LogWriteOut();
  LogWriteOut(const LogWriteOut&) = delete;
  LogWriteOut& operator=(const LogWriteOut&) = delete;

  // The engine's threaded log callback: queues the line under the lock and wakes the writer.
  // Runs inside the engine log's lock, so it never writes to the log itself.
  void OnLogMessageThread(std::string_view condition, std::string_view stackTrace, engine::LogLevel type);

  // Stops listening, wakes the writer, and (with a writer) waits until every queued line is in
  // the file. Later lines are ignored. Safe to call more than once.
  void Release();

  bool IsOpen() const { return isOpen_.load(); }
  // Takes every queued line, oldest first (a queue without a writer is drained this way).
  std::vector<LogItem> TakeLogs();
  size_t PendingCount();

  // One line of the file: "2024-05-01 12:00:00.123 [warning] text", then the stack trace.
  static std::string FormatLine(const LogItem& item);

 private:
  void Subscribe();
  void WriterLoop();

  std::deque<LogItem> m_vLogs;
  std::mutex m_writeObject;
  // The event the writer waits on: the condition with its flag, both under m_writeObject.
  std::condition_variable m_writeEvent;
  bool signalled_ = false;
  std::atomic<bool> isOpen_{false};
  int32_t listenerId_ = 0;
  std::ofstream file_;
  std::thread writer_;
};

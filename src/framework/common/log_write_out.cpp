// LogWriteOut: the queue, its listener and the file writer.
#include "framework/common/log_write_out.h"

#include <ctime>
#include <iomanip>
#include <sstream>

LogWriteOut::LogWriteOut() { Subscribe(); }

LogWriteOut::LogWriteOut(std::string filePath) {
  file_.open(filePath, std::ios::out | std::ios::app | std::ios::binary);
  if (!file_) {
    engine::Log::Warning("LogWriteOut: cannot open \"" + filePath + "\" for writing; lines stay queued");
  } else {
    writer_ = std::thread([this] { WriterLoop(); });
  }
  Subscribe();
}

LogWriteOut::~LogWriteOut() { Release(); }

void LogWriteOut::Subscribe() {
  isOpen_ = true;
  listenerId_ = engine::Log::AddListener(
      [this](engine::LogLevel level, std::string_view message, std::string_view stackTrace) {
        OnLogMessageThread(message, stackTrace, level);
      },
      /*threaded=*/true);
}

void LogWriteOut::OnLogMessageThread(std::string_view condition, std::string_view stackTrace, engine::LogLevel type) {
  if (!isOpen_) return;
  LogItem item{std::string(condition), std::string(stackTrace), type, std::chrono::system_clock::now()};
  {
    std::lock_guard lock(m_writeObject);
    m_vLogs.push_back(std::move(item));
    signalled_ = true;
  }
  m_writeEvent.notify_one();
}

void LogWriteOut::Release() {
  // Unsubscribing first, without our lock held: the engine log calls us under its own lock,
  // so holding ours here would invert the order. Once it returns no call is in flight.
  if (listenerId_ != 0) {
    engine::Log::RemoveListener(listenerId_);
    listenerId_ = 0;
  }
  {
    std::lock_guard lock(m_writeObject);
    isOpen_ = false;
    signalled_ = true;
  }
  m_writeEvent.notify_one();
  if (writer_.joinable()) writer_.join();
}

std::vector<LogItem> LogWriteOut::TakeLogs() {
  std::lock_guard lock(m_writeObject);
  std::vector<LogItem> out(std::make_move_iterator(m_vLogs.begin()), std::make_move_iterator(m_vLogs.end()));
  m_vLogs.clear();
  return out;
}

size_t LogWriteOut::PendingCount() {
  std::lock_guard lock(m_writeObject);
  return m_vLogs.size();
}

std::string LogWriteOut::FormatLine(const LogItem& item) {
  using namespace std::chrono;
  std::time_t seconds = system_clock::to_time_t(item.time);
  auto millis = duration_cast<milliseconds>(item.time.time_since_epoch()).count() % 1000;
  if (millis < 0) millis += 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  std::ostringstream out;
  out << std::put_time(&local, "%Y-%m-%d %H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << millis << " ["
      << engine::LogLevelName(item.logType) << "] " << item.messageString << '\n';
  if (!item.stackTrace.empty()) {
    out << item.stackTrace;
    if (item.stackTrace.back() != '\n') out << '\n';
  }
  return out.str();
}

void LogWriteOut::WriterLoop() {
  for (;;) {
    std::deque<LogItem> batch;
    bool open;
    {
      std::unique_lock lock(m_writeObject);
      m_writeEvent.wait(lock, [this] { return signalled_; });
      signalled_ = false;
      batch.swap(m_vLogs);
      open = isOpen_;
    }
    // The file is written outside the lock so loggers on other threads never wait for the disk.
    for (const LogItem& item : batch) file_ << FormatLine(item);
    file_.flush();
    if (!open) return;
  }
}

// LogWriteOut: the threaded log queue and its file writer.
#include "framework/common/log_write_out.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "support/engine_fixture.h"

namespace {

// Silences the console while threads write hundreds of lines.
class QuietConsole {
 public:
  QuietConsole() { engine::Log::SetConsole(false); }
  // Turns the console on whatever it was before, so the lifetimes of two of these must not
  // overlap.
  ~QuietConsole() { engine::Log::SetConsole(true); }
};

// The process id keeps test runs side by side from sharing a file, and a leftover file is removed
// so that old lines cannot add to the count.
std::filesystem::path TempLogPath(const char* name) {
  auto path = std::filesystem::temp_directory_path() /
              (std::string("skyhull_") + name + "_" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(path);
  return path;
}

// Each thread logs lines such as "t2 17". All threads are joined before the return, so every line
// has been logged when the caller looks.
void WriteFromThreads(int threads, int linesEach) {
  std::vector<std::thread> writers;
  for (int t = 0; t < threads; ++t) {
    // t is captured by value, because the loop changes it while the threads are running.
    writers.emplace_back([t, linesEach] {
      for (int n = 0; n < linesEach; ++n) engine::Log::Info("t" + std::to_string(t) + " " + std::to_string(n));
    });
  }
  for (auto& w : writers) w.join();
}

TEST(LogWriteOut, QueuesEveryLineFromSeveralThreadsInOrderPerThread) {
  QuietConsole quiet;
  // Constructing the queue is enough to make it listen: the lines reach it through engine::Log.
  LogWriteOut queue;
  WriteFromThreads(4, 250);
  std::vector<LogItem> items = queue.TakeLogs();
  ASSERT_EQ(items.size(), 1000u);
  // next[t] is the number expected from thread t. Lines of different threads may mix freely, but a
  // lost, doubled or swapped line within one thread breaks the match.
  std::vector<int> next(4, 0);
  for (const LogItem& item : items) {
    int t = item.messageString[1] - '0';
    ASSERT_GE(t, 0);
    ASSERT_LT(t, 4);
    EXPECT_EQ(item.messageString, "t" + std::to_string(t) + " " + std::to_string(next[t]));
    ++next[t];
  }
  EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(LogWriteOut, ItemCarriesLevelStackAndTime) {
  LogWriteOut queue;
  auto before = std::chrono::system_clock::now();
  // Called directly so that the stack text is known; the clock readings on either side bracket the
  // item's time.
  queue.OnLogMessageThread("boom", "at main()", engine::LogLevel::Error);
  auto after = std::chrono::system_clock::now();
  std::vector<LogItem> items = queue.TakeLogs();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].messageString, "boom");
  EXPECT_EQ(items[0].stackTrace, "at main()");
  EXPECT_EQ(items[0].logType, engine::LogLevel::Error);
  EXPECT_GE(items[0].time, before);
  EXPECT_LE(items[0].time, after);
}

TEST(LogWriteOut, ReleaseStopsListening) {
  LogWriteOut queue;
  engine::Log::Info("kept");
  queue.Release();
  EXPECT_FALSE(queue.IsOpen());
  engine::Log::Info("after release");
  queue.Release();  // twice is harmless
  // What was queued before Release can still be taken afterwards.
  std::vector<LogItem> items = queue.TakeLogs();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].messageString, "kept");
}

TEST(LogWriteOut, WriterAppendsEveryLineBeforeReleaseReturns) {
  QuietConsole quiet;
  auto path = TempLogPath("writer");
  {
    LogWriteOut writer(path.string());
    WriteFromThreads(3, 100);
    engine::Log::Warning("last line");
    writer.Release();
    EXPECT_FALSE(writer.IsOpen());
  }
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  std::filesystem::remove(path);
  // 3 x 100 thread lines and the warning. The file is read only after Release, which must have
  // written everything by then.
  ASSERT_EQ(lines.size(), 301u);
  const std::regex shape(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(info|warning)\] .+)");
  for (const auto& l : lines) EXPECT_TRUE(std::regex_match(l, shape)) << l;
  // The threads were joined before the warning was logged, so it has to be the last line.
  EXPECT_NE(lines.back().find("[warning] last line"), std::string::npos);
}

TEST(LogWriteOut, FileThatCannotOpenLeavesAPlainQueue) {
  skyhull_test::LogCapture warnings;
  LogWriteOut queue("/nonexistent-skyhull-dir/out.log");
  EXPECT_TRUE(warnings.Contains("cannot open"));
  EXPECT_TRUE(queue.IsOpen());
  engine::Log::Info("still queued");
  std::vector<LogItem> items = queue.TakeLogs();
  ASSERT_FALSE(items.empty());
  // Other lines, such as the warning about the file, may be queued too, so only the newest is
  // compared.
  EXPECT_EQ(items.back().messageString, "still queued");
}

TEST(LogWriteOut, FormatLineAddsTheStackTraceOnItsOwnLines) {
  LogItem item{"text", "frame 1\nframe 2", engine::LogLevel::Warning, std::chrono::system_clock::now()};
  // regex_match has to cover the whole text, so the final newline is required as well.
  const std::regex shape("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[warning\\] text\nframe 1\nframe 2\n");
  EXPECT_TRUE(std::regex_match(LogWriteOut::FormatLine(item), shape)) << LogWriteOut::FormatLine(item);
}

}  // namespace

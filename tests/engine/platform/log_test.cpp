// Log: level filter, listener delivery on the right thread, and removal, also from inside a call.
#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::LogLevel;

// Checks which log lines reach a listener, and on which thread. Each captured line keeps its
// thread id, so comparing two lines also compares where they were delivered. A threaded listener
// runs at once on the writing thread, while a main-thread listener gets lines from other threads
// only when DispatchPending is called. Log's state is shared by the whole process, so the fixture
// sets the main thread, console and level before each test and clears up listeners afterwards.
struct Line {
  LogLevel level;
  std::string message;
  std::thread::id thread;
  bool operator==(const Line&) const = default;
};

// Named after the class so the suite reads Log.*; engine::Log is spelled out inside.
class Log : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::BindMainThread();
    engine::Log::SetConsole(false);
    engine::Log::SetMinLevel(LogLevel::Debug);
    engine::Log::DispatchPending();  // nothing left over from an earlier test reaches ours
  }
  void TearDown() override {
    // This also runs after a failed assertion in the test body. Ids that a test already removed
    // are removed a second time, which has to be harmless.
    for (int32_t id : ids_) engine::Log::RemoveListener(id);
    engine::Log::SetMinLevel(LogLevel::Debug);
    engine::Log::SetConsole(true);
  }

  // The vector is captured by reference, so it has to outlive every line written while the
  // listener is registered.
  int32_t Record(std::vector<Line>& lines, bool threaded) {
    int32_t id = engine::Log::AddListener(
        [&lines](LogLevel level, std::string_view message, std::string_view) {
          // The message arrives as a view, so it is copied into a string that stays valid after
          // the call.
          lines.push_back({level, std::string(message), std::this_thread::get_id()});
        },
        threaded);
    ids_.push_back(id);
    return id;
  }

  std::vector<int32_t> ids_;
};

TEST_F(Log, MinLevelDropsLowerLines) {
  const LogLevel levels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error};
  // The levels are listed from lowest to highest, so a minimum at index 2 (Warning) lets 4 - 2 = 2
  // lines through: Warning and Error.
  for (size_t min = 0; min < 4; ++min) {
    std::vector<Line> lines;
    int32_t id = Record(lines, false);
    engine::Log::SetMinLevel(levels[min]);
    for (LogLevel level : levels) engine::Log::Write(level, engine::LogLevelName(level));
    // The listener goes before the end of the pass, when the vector it writes to is destroyed.
    engine::Log::RemoveListener(id);

    ASSERT_EQ(lines.size(), 4 - min) << engine::LogLevelName(levels[min]);
    EXPECT_EQ(lines.front().level, levels[min]);
    EXPECT_EQ(lines.back().level, LogLevel::Error);
  }
}

TEST_F(Log, ListenersReceiveLevelAndMessage) {
  std::vector<Line> mainLines, threadedLines;
  Record(mainLines, false);
  Record(threadedLines, true);
  engine::Log::Warning("hull breach");
  engine::Log::Info("");

  const std::vector<Line> expected = {{LogLevel::Warning, "hull breach", std::this_thread::get_id()},
                                      {LogLevel::Info, "", std::this_thread::get_id()}};
  EXPECT_EQ(mainLines, expected);
  EXPECT_EQ(threadedLines, expected);
}

TEST_F(Log, ThreadedListenerRunsOnTheWritingThread) {
  std::vector<Line> lines;
  Record(lines, true);
  std::thread::id writer;
  std::thread thread([&] {
    writer = std::this_thread::get_id();
    engine::Log::Error("from a worker");
  });
  // Joining first makes the worker's writes to the vector and the id visible here without a lock.
  thread.join();

  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].thread, writer);
  EXPECT_NE(lines[0].thread, std::this_thread::get_id());
}

TEST_F(Log, MainThreadListenerSeesOtherThreadsOnlyOnDispatch) {
  std::vector<Line> lines;
  Record(lines, false);
  std::thread([] { engine::Log::Info("from a worker"); }).join();
  EXPECT_TRUE(lines.empty());

  engine::Log::DispatchPending();
  const std::vector<Line> expected = {{LogLevel::Info, "from a worker", std::this_thread::get_id()}};
  EXPECT_EQ(lines, expected);
  // A second dispatch must deliver nothing, which shows that the first one emptied the queue.
  engine::Log::DispatchPending();
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(Log, RemovedListenersGetNothing) {
  std::vector<Line> mainLines, threadedLines;
  int32_t mainId = Record(mainLines, false);
  int32_t threadedId = Record(threadedLines, true);
  // Both listeners are registered at this point. The threaded one receives the line at once, while
  // for the main-thread one it is still waiting when the removal below cancels it.
  std::thread([] { engine::Log::Info("queued before removal"); }).join();
  engine::Log::RemoveListener(mainId);
  engine::Log::RemoveListener(threadedId);
  engine::Log::Info("after removal");
  engine::Log::DispatchPending();

  EXPECT_TRUE(mainLines.empty());
  ASSERT_EQ(threadedLines.size(), 1u);
  EXPECT_EQ(threadedLines[0].message, "queued before removal");
}

void ExpectSelfRemovalStopsDelivery(bool threaded) {
  int calls = 0;
  // The id is declared before the lambda that captures it, and is assigned before the first line
  // is written.
  int32_t id = 0;
  id = engine::Log::AddListener(
      [&](LogLevel, std::string_view, std::string_view) {
        ++calls;
        engine::Log::RemoveListener(id);
      },
      threaded);
  engine::Log::Info("first");
  engine::Log::Info("second");
  EXPECT_EQ(calls, 1);
  // If self-removal failed, this still takes the listener away before the locals it refers to go
  // out of scope.
  engine::Log::RemoveListener(id);
}

TEST_F(Log, MainThreadListenerMayRemoveItselfWhileCalled) { ExpectSelfRemovalStopsDelivery(false); }

TEST_F(Log, ThreadedListenerMayRemoveItselfWhileCalled) { ExpectSelfRemovalStopsDelivery(true); }

}  // namespace

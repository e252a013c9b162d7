// XDebug and LogHelper: channel masks, names, levels and the formatted lines.
#include "framework/common/xdebug.h"

#include <gtest/gtest.h>

#include <utility>

#include "framework/common/log_helper.h"
#include "framework/common/log_write_out.h"
#include "support/engine_fixture.h"

namespace {

// Every line with its level, while it lives.
class LevelCapture {
 public:
  // The listener captures this, so it has to be removed before the object goes; the returned id is
  // what the destructor needs for that.
  LevelCapture() {
    id_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view message, std::string_view) {
      // The message arrives as a view, so it is copied into a string that can be compared after
      // the logging call has returned.
      lines.emplace_back(level, std::string(message));
    });
  }
  ~LevelCapture() { engine::Log::RemoveListener(id_); }
  std::vector<std::pair<engine::LogLevel, std::string>> lines;

 private:
  int32_t id_;
};

class XDebugTest : public ::testing::Test {
 protected:
  // Masks, names and the write-out live in static state of XDebug. Resetting on both sides of a
  // test keeps its channels from leaking into the next one, and lets a test rely on starting with
  // everything off.
  void SetUp() override { XDebug::Reset(); }
  void TearDown() override { XDebug::Reset(); }
};

TEST_F(XDebugTest, EveryChannelIsOffAtStart) {
  LevelCapture capture;
  // The last key is the top bit, which Init gives no name; it has to start off like the named
  // channels.
  for (uint32_t key : {LogHelper::PXX, LogHelper::LCX, LogHelper::LCC, LogHelper::Net, LogHelper::CLIENT_HOT,
                       LogHelper::SYS, 0x80000000u}) {
    XDebug::Log("quiet", key);
    XDebug::LogWarning("quiet", key);
    XDebug::LogError("quiet", key);
    XDebug::LogErrorFormat(key, "quiet {0}", 1);
  }
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(XDebugTest, InitNamesTheChannelsAndTurnsThemOn) {
  LogHelper::Init();
  // The top bit is switched on by Init but not named, so its line carries the fallback NoName
  // instead of being dropped.
  const std::pair<uint32_t, const char*> cases[] = {
      {LogHelper::PXX, "[pxx]hello"},        {LogHelper::LCX, "[lcx]hello"}, {LogHelper::LCC, "[lcc]hello"},
      {LogHelper::Net, "[net]hello"},        {LogHelper::CLIENT_HOT, "[c_hot]hello"},
      {LogHelper::SYS, "[sys]hello"},        {0x80000000u, "[NoName]hello"},
  };
  for (const auto& [key, expected] : cases) {
    // A new capture for each key makes the count of one apply to that key alone.
    LevelCapture capture;
    XDebug::Log("hello", key);
    ASSERT_EQ(capture.lines.size(), 1u) << key;
    EXPECT_EQ(capture.lines[0].second, expected);
  }
  LevelCapture capture;
  // NOLOG stays silent even though Init has turned the channels on.
  XDebug::Log("never", LogHelper::NOLOG);
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(XDebugTest, EachCallWritesAtItsLevel) {
  LogHelper::Init();
  LevelCapture capture;
  XDebug::Log("a", LogHelper::SYS);
  XDebug::LogWarning("b", LogHelper::SYS);
  XDebug::LogError("c", LogHelper::SYS);
  ASSERT_EQ(capture.lines.size(), 3u);
  EXPECT_EQ(capture.lines[0], std::make_pair(engine::LogLevel::Info, std::string("[sys]a")));
  EXPECT_EQ(capture.lines[1], std::make_pair(engine::LogLevel::Warning, std::string("[sys]b")));
  EXPECT_EQ(capture.lines[2], std::make_pair(engine::LogLevel::Error, std::string("[sys]c")));
}

TEST_F(XDebugTest, ActiveWhenAnyBitIsShared) {
  // The check is an overlap of bits, not equality: with LCX as the mask, LCC passes through the
  // one bit they share, while PXX, the other bit of 3, does not.
  XDebug::SetLogActive(LogHelper::LCX);
  EXPECT_TRUE(XDebug::Active(LogHelper::LCX));
  EXPECT_TRUE(XDebug::Active(LogHelper::LCC));  // 3 shares bit 1 with LCX
  EXPECT_FALSE(XDebug::Active(LogHelper::PXX));
  EXPECT_FALSE(XDebug::Active(LogHelper::Net));
  EXPECT_FALSE(XDebug::Active(LogHelper::NOLOG));
  // Setting a mask replaces the previous one instead of adding to it, so NOLOG turns LCX off
  // again.
  XDebug::SetLogActive(LogHelper::NOLOG);
  EXPECT_FALSE(XDebug::Active(LogHelper::LCX));
}

TEST_F(XDebugTest, NamesMatchExactKeysAndCanBeReplaced) {
  // Names are looked up by the whole key, unlike activity, which looks at single bits. Adding a
  // key that already has a name overwrites it.
  XDebug::AddKeyInfo(LogHelper::LCC, "lcc");
  EXPECT_EQ(XDebug::Key2Name(LogHelper::LCC), "lcc");
  EXPECT_EQ(XDebug::Key2Name(LogHelper::PXX), "NoName");  // a bit of 3 is not 3
  XDebug::AddKeyInfo(LogHelper::LCC, "renamed");
  EXPECT_EQ(XDebug::Key2Name(LogHelper::LCC), "renamed");
}

TEST_F(XDebugTest, LogErrorFormatFillsTheArguments) {
  LogHelper::Init();
  // The braces belong to the channel name. If the name were joined to the format string before
  // formatting, {name} would be read as a replacement field and the call would fail.
  XDebug::AddKeyInfo(0x100, "odd{name}");
  LevelCapture capture;
  XDebug::LogErrorFormat(LogHelper::Net, "code {0} after {1:.2f} s: {2}", 404, 1.5, "missing");
  XDebug::LogErrorFormat(LogHelper::Net, "unsigned {0}, flag {1}", 7u, true);
  XDebug::LogErrorFormat(0x100, "{0}", std::string("braces in the name stay text"));
  ASSERT_EQ(capture.lines.size(), 3u);
  EXPECT_EQ(capture.lines[0], std::make_pair(engine::LogLevel::Error, std::string("[net]code 404 after 1.50 s: missing")));
  EXPECT_EQ(capture.lines[1].second, "[net]unsigned 7, flag true");
  EXPECT_EQ(capture.lines[2].second, "[odd{name}]braces in the name stay text");
}

TEST_F(XDebugTest, BadFormatWarnsAndStillShowsTheText) {
  LogHelper::Init();
  LevelCapture capture;
  // Index 3 needs four arguments and there is one, so formatting fails. The failure gives a
  // warning first, then the unformatted text at Error level with its channel prefix, and nothing
  // is thrown to the caller.
  XDebug::LogErrorFormat(LogHelper::SYS, "needs {3}", 1);
  ASSERT_EQ(capture.lines.size(), 2u);
  EXPECT_EQ(capture.lines[0].first, engine::LogLevel::Warning);
  EXPECT_EQ(capture.lines[1], std::make_pair(engine::LogLevel::Error, std::string("[sys]needs {3}")));
}

TEST_F(XDebugTest, GameOverReleasesTheLogQueue) {
  XDebug::SafeReleaseWriteOut();  // nothing set: nothing happens
  // Ownership moves into XDebug here; the call without arguments only gives access to the object.
  XDebug::writeout(std::make_unique<LogWriteOut>());
  ASSERT_NE(XDebug::writeout(), nullptr);
  EXPECT_TRUE(XDebug::writeout()->IsOpen());
  // Ending the game is expected to drop the write-out, so the getter returns null afterwards.
  LogHelper::OnGameOver();
  EXPECT_EQ(XDebug::writeout(), nullptr);
}

}  // namespace

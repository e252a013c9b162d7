// What the windowed game sounds like, captured through SDL's disk audio driver: a scripted hall
// -> match -> settle -> hall run is heard in the hall, at a button press and at the player's
// host destroyed; the mutes chosen in the hall silence the next run completely; and a machine
// without a usable audio driver plays silently with one info line and no error.
//
// The disk driver writes at the wall clock's pace while the scripted run counts frames at its
// own, so the script's moments are placed in the capture by the mixer's own frame count, which
// the input script notes on each click and key.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The mixer's output format: 44.1 kHz, 16-bit, stereo.
constexpr int64_t kRate = 44100;
constexpr int kChannels = 2;

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    *status = -1;
    return out;
  }
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int raw = ::pclose(pipe);
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<int16_t> ReadSamples(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  return samples;
}

// The loudest sample between two output frames (clipped to the capture).
[[maybe_unused]] int Peak(const std::vector<int16_t>& samples, int64_t fromFrame, int64_t toFrame) {
  const int64_t frames = static_cast<int64_t>(samples.size()) / kChannels;
  fromFrame = std::clamp<int64_t>(fromFrame, 0, frames);
  toFrame = std::clamp<int64_t>(toFrame, 0, frames);
  int peak = 0;
  for (int64_t i = fromFrame * kChannels; i < toFrame * kChannels; ++i)
    peak = std::max(peak, std::abs(static_cast<int>(samples[static_cast<size_t>(i)])));
  return peak;
}

// The mixer frame the input script noted for its `what` line ("click StartBtn", "key D").
[[maybe_unused]] int64_t FrameOf(const std::string& log, const std::string& what) {
  std::smatch m;
  const std::regex line("input script: " + what + "[^\n]*\\(audio frame ([0-9]+)\\)");
  return std::regex_search(log, m, line) ? std::stoll(m[1]) : -1;
}

struct Capture {
  int status = 0;
  std::string log;
  std::vector<int16_t> samples;
};

class WindowedAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    int status = 0;
    const std::string help = RunCommand("'" + std::string(SKYHULL_BINARY) + "' --help", &status);
    if (!Contains(help, "--input")) GTEST_SKIP() << "the skyhull binary has no windowed run wired in yet";
    work = fs::temp_directory_path() / ("skyhull_audio_" + std::to_string(::getpid()));
    fs::create_directories(work);
  }
  void TearDown() override { fs::remove_all(work); }

  // One windowed run under `driver` (capturing to a file for "disk") with the script `input`.
  Capture Play(const std::string& name, const std::string& input, double exitAt, const std::string& driver = "disk") {
    const fs::path script = work / (name + ".txt");
    const fs::path capture = work / (name + ".raw");
    std::ofstream(script) << input;
    std::ostringstream command;
    command << "cd '" << work.string() << "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=" << driver
            << " SDL_DISKAUDIOFILE='" << capture.string() << "' ASAN_OPTIONS=detect_leaks=0 '" << SKYHULL_BINARY
            << "' --prefs '" << (work / "prefs.sqlite3").string() << "' --seed 7 --frame-time 0.0166666667"
            << " --input '" << script.string() << "' --exit-at " << exitAt;
    Capture run;
    run.log = RunCommand(command.str(), &run.status);
    run.samples = ReadSamples(capture);
    return run;
  }

  fs::path work;
};

TEST_F(WindowedAudio, TheHallAButtonAndAKillAreHeardAndTheMutesSilenceTheNextRun) {
#ifndef SKYHULL_DEV_TOOLS
  GTEST_SKIP() << "the scripted kill is the development key D";
#else
  // Music off in the hall (the loop is heard before), a press in the silence that follows,
  // the match, the player's host destroyed, the settle screen, back to the hall, sound off.
  Capture first = Play("first",
                       "1 click BtnMusic\n"
                       "12 click StartBtn\n"
                       "16.5 key D\n"
                       "23 click ResetBtn\n"
                       "26 click BtnSound\n",
                       38);
  if (first.status == 3) GTEST_SKIP() << "no OpenGL window can be made here:\n" << first.log;
  ASSERT_EQ(first.status, 0) << first.log;
  const int64_t musicOff = FrameOf(first.log, "click BtnMusic");
  const int64_t start = FrameOf(first.log, "click StartBtn");
  const int64_t kill = FrameOf(first.log, "key D");
  ASSERT_GT(musicOff, 0) << first.log;
  ASSERT_GT(start, musicOff) << first.log;
  ASSERT_GT(kill, start) << first.log;
  ASSERT_TRUE(Contains(first.log, "input script: click ResetBtn")) << "the settle screen was not reached\n" << first.log;
  ASSERT_GE(static_cast<int64_t>(first.samples.size()) / kChannels, kill + kRate) << "the capture ends early";

  EXPECT_GT(Peak(first.samples, 0, musicOff), 1000) << "the hall's music is not heard";
  // The press on the music toggle is short; the muted loop stays silent until the next press.
  // Half a second covers the press's own sound and the frame the mute waits for on a busy machine.
  const int64_t quietFrom = musicOff + kRate / 2;
  ASSERT_LT(quietFrom, start) << "the run went too fast for the wall clock to leave a quiet stretch";
  EXPECT_EQ(Peak(first.samples, quietFrom, start), 0) << "the muted music still sounds";
  EXPECT_GT(Peak(first.samples, start, start + kRate / 2), 1000) << "the start button's press is not heard";
  EXPECT_GT(Peak(first.samples, kill, kill + kRate), 1000) << "the player's host destroyed is not heard";

  // Both mutes are stored: the next run, hall to settle, is silent from its first sample.
  Capture second = Play("second",
                        "1 click StartBtn\n"
                        "5 key D\n"
                        "11.5 expect ResetBtn\n",
                        14);
  ASSERT_EQ(second.status, 0) << second.log;
  ASSERT_TRUE(Contains(second.log, "input script: ResetBtn is shown")) << second.log;
  ASSERT_GT(second.samples.size(), static_cast<size_t>(kRate)) << "nothing was captured";
  EXPECT_EQ(Peak(second.samples, 0, static_cast<int64_t>(second.samples.size())), 0) << "a muted run sounds";
#endif
}

TEST_F(WindowedAudio, NoUsableDriverIsOneInfoLineAndNoError) {
  // "alsa" on a machine without a sound card, and a driver that does not exist at all.
  for (const std::string driver : {"alsa", "no-such-driver"}) {
    Capture run = Play("none-" + driver, "0.5 click BtnMusic\n", 1.5, driver);
    if (run.status == 3) GTEST_SKIP() << "no OpenGL window can be made here:\n" << run.log;
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_FALSE(Contains(run.log, "ALSA lib")) << driver << ": ALSA's probe spills onto stderr\n" << run.log;
    std::istringstream lines(run.log);
    int audioLines = 0;
    for (std::string line; std::getline(lines, line);) {
      if (!Contains(line, "Audio") && !Contains(line, "audio") && !Contains(line, "sound")) continue;
      if (Contains(line, "input script")) continue;
      ++audioLines;
      EXPECT_TRUE(line.rfind("[info]", 0) == 0) << driver << ": " << line;
    }
    if (driver == "alsa" && !Contains(run.log, "no sound device")) continue;  // a sound card answered
    EXPECT_EQ(audioLines, 1) << driver << ":\n" << run.log;
    EXPECT_TRUE(Contains(run.log, "the game plays silently")) << driver << ":\n" << run.log;
  }
}

}  // namespace

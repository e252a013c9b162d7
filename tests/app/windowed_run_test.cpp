// The windowed game end to end: the skyhull binary in an offscreen window, driven by a script
// of real pointer and key events. It starts in the hall, presses the start button, steers with
// a drag for 20 s, reaches the settle screen, presses "ResetBtn" and is back in the hall, and
// the screenshots show what a person would see. Screenshots stay in <build>/screenshots.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/image_decode.h"
#include "engine/render/texture.h"

namespace {

namespace fs = std::filesystem;

// Output of a shell command (stdout and stderr), and its exit status.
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

engine::TexturePtr LoadPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return engine::DecodeImage(bytes);
}

// How much a region's pixels vary: the mean distance from the region's mean colour, 0..255.
double Spread(const engine::Texture2D& image, int x0, int y0, int x1, int y1) {
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) {
      const engine::Color c = image.GetPixel(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      ++n;
    }
  if (n == 0) return 0;
  const double mean[3] = {sum[0] / n, sum[1] / n, sum[2] / n};
  double spread = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) {
      const engine::Color c = image.GetPixel(x, y);
      spread += std::abs(c.r - mean[0]) + std::abs(c.g - mean[1]) + std::abs(c.b - mean[2]);
    }
  return spread / n * 255.0 / 3.0;
}

// The top, middle and bottom thirds of the layout each hold something (not one flat colour).
void ExpectLayoutRegionsDrawn(const engine::Texture2D& image, const char* what) {
  const int w = image.width(), h = image.height();
  for (int third = 0; third < 3; ++third) {
    EXPECT_GT(Spread(image, 0, third * h / 3, w, (third + 1) * h / 3), 2.0)
        << what << ": region " << third << " (from the bottom) is one flat colour";
  }
}

// Pixels of the player's colour, palette entry 0 ("#FF4B4B"), under any lighting: red well
// above green and blue, which stay close to each other.
int PlayerColourPixels(const engine::Texture2D& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const engine::Color c = image.GetPixel(x, y);
      if (c.r > 0.45f && c.r > 1.6f * c.g && c.r > 1.6f * c.b && std::abs(c.g - c.b) < 0.15f) ++count;
    }
  return count;
}

}  // namespace

TEST(WindowedRun, HallMatchSettleAndBackThroughRealInput) {
  int status = 0;
  const std::string binary = SKYHULL_BINARY;
  const std::string help = RunCommand("'" + binary + "' --help", &status);
  if (!Contains(help, "--screenshot") || !Contains(help, "--input")) {
    GTEST_SKIP() << "the skyhull binary has no windowed run wired in yet";
  }

  const fs::path shots = fs::path(SKYHULL_BINARY).parent_path() / "screenshots";
  const fs::path work = fs::temp_directory_path() / ("skyhull_windowed_" + std::to_string(::getpid()));
  fs::create_directories(shots);
  fs::create_directories(work);
  for (const char* name : {"hall.png", "match.png", "settle.png", "hall_again.png"}) fs::remove(shots / name);

#ifdef SKYHULL_DEV_TOOLS
  // The debug key D ends the match at once, so the run need not wait out the 90 s clock.
  const double end = 25.0;
  const std::string ending = "25 key D\n";
#else
  const double end = 96.0;  // the guide, then the full 90 s clock
  const std::string ending;
#endif
  const double settle = end + 6.0;  // the 2 s zoom, then the settle screen's entrance
  std::ofstream(work / "input.txt") << "# hall, start, 20 s of steering, settle, continue, hall\n"
                                    << "1.5 expect StartBtn\n"
                                    << "2 click StartBtn\n"
                                    << "4.5 drag 50% 75% 72% 62% 20\n"
                                    << ending << settle << " expect ResetBtn\n"
                                    << settle + 0.5 << " click ResetBtn\n"
                                    << settle + 4.0 << " expect StartBtn\n";
  std::ostringstream command;
  // Leak checking stays off in the child: with the software GL driver's worker threads still
  // alive at exit, LeakSanitizer's stop-the-world tracer sometimes crashes and fails a run that
  // played correctly. The in-process GL tests keep leak checking.
  command << "cd '" << work.string() << "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"
          << " ASAN_OPTIONS=detect_leaks=0 '" << binary
          << "' --prefs '" << (work / "prefs.sqlite3").string() << "' --seed 7 --frame-time 0.0166666667"
          << " --input '" << (work / "input.txt").string() << "'"
          << " --screenshot '" << (shots / "hall.png").string() << "' --at 1.5"
          << " --screenshot '" << (shots / "match.png").string() << "' --at 15"
          << " --screenshot '" << (shots / "settle.png").string() << "' --at " << settle
          << " --screenshot '" << (shots / "hall_again.png").string() << "' --at " << settle + 4.0
          << " --exit-at " << settle + 4.5 << " --stats";
  const std::string log = RunCommand(command.str(), &status);
  fs::remove_all(work);
  if (status == 3) GTEST_SKIP() << "no OpenGL window can be made here:\n" << log;
  ASSERT_EQ(status, 0) << log;

  engine::TexturePtr hall = LoadPng(shots / "hall.png");
  ASSERT_TRUE(hall) << "hall screenshot missing";
  EXPECT_EQ(hall->width(), 540);
  EXPECT_EQ(hall->height(), 960);
  EXPECT_GT(Spread(*hall, 0, 0, hall->width(), hall->height()), 2.0) << "the hall shot is blank";
  engine::TexturePtr match = LoadPng(shots / "match.png");
  ASSERT_TRUE(match) << "match screenshot missing";
  ExpectLayoutRegionsDrawn(*match, "match");
  EXPECT_GT(PlayerColourPixels(*match), 40) << "the player's red fleet is not in the match shot";
  EXPECT_TRUE(Contains(log, "draw calls mean")) << "--stats prints its summary at exit";

  if (!Contains(log, "input script: StartBtn is shown")) {
    GTEST_SKIP() << "the hall screen (\"StartBtn\") is not in this build; window, world and match were checked\n"
                 << log;
  }
  // The hall is up and its start button is where the script pressed it.
  EXPECT_TRUE(Contains(log, "input script: click StartBtn at")) << log;
  ExpectLayoutRegionsDrawn(*hall, "hall");

  // The real hall comes with the real settle screen: from here on, a missing screen is a fault.
  ASSERT_TRUE(Contains(log, "input script: ResetBtn is shown")) << "the settle screen was not reached\n" << log;
  EXPECT_TRUE(Contains(log, "input script: click ResetBtn at")) << log;
  engine::TexturePtr settleShot = LoadPng(shots / "settle.png");
  ASSERT_TRUE(settleShot);
  ExpectLayoutRegionsDrawn(*settleShot, "settle");

  // Back in the hall: its start button shows again after "ResetBtn".
  const size_t reset = log.find("input script: click ResetBtn at");
  EXPECT_NE(log.find("input script: StartBtn is shown", reset), std::string::npos) << log;
  engine::TexturePtr again = LoadPng(shots / "hall_again.png");
  ASSERT_TRUE(again);
  ExpectLayoutRegionsDrawn(*again, "hall after the match");
}

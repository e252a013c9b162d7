// The windowed game at full load: every fleet filled to its last formation point, frames
// drawn in an offscreen window. Once the fleets are full no frame walks the scene (the
// renderer's camera, the event system and every other per-frame lookup come from registries).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] std::string RunCommand(const std::string& command, int* status) {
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

}  // namespace

TEST(Scene, FramesAtFullFleetsWalkTheSceneZeroTimes) {
#ifndef SKYHULL_DEV_TOOLS
  GTEST_SKIP() << "--fill-fleets is a development build's option";
#else
  const fs::path work = fs::temp_directory_path() / ("skyhull_full_fleets_" + std::to_string(::getpid()));
  fs::create_directories(work);
  std::ofstream(work / "input.txt") << "1.5 expect StartBtn\n2 click StartBtn\n";
  const double exitAt = 5.5;
  int status = 0;
  const std::string log = RunCommand(
      "cd '" + work.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
          std::string(SKYHULL_BINARY) + "' --prefs :memory: --seed 7 --frame-time 0.0166666667 --input '" +
          (work / "input.txt").string() + "' --fill-fleets --stats --exit-at " + std::to_string(exitAt),
      &status);
  fs::remove_all(work);
  if (status == 3) GTEST_SKIP() << "no OpenGL window can be made here:\n" << log;
  ASSERT_EQ(status, 0) << log;

  std::smatch filled, walks;
  ASSERT_TRUE(std::regex_search(log, filled, std::regex(R"(FleetFiller: 10 fleets full at ([0-9.]+) s)"))) << log;
  ASSERT_TRUE(std::regex_search(log, walks, std::regex(R"(scene walks (\d+) in (\d+) frames, the last at ([0-9.]+) s)")))
      << log;
  const double fullAt = std::stod(filled[1]);
  const double lastWalk = std::stod(walks[3]);
  EXPECT_GE(exitAt - fullAt, 1.0) << "at least a second of frames at full fleets:\n" << log;
  EXPECT_LE(lastWalk, fullAt + 1e-3) << "a frame at full fleets walked the scene:\n" << log;
#endif
}

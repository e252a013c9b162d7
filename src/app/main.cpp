// skyhull: the game's entry point. Parses the command line, builds the engine and runs it.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"
#include "game/flow/headless_match.h"

namespace {

// The data folder: the one given, else the source tree's (a developer build), else the one
// beside the executable (an installed game).
std::string FindDataDir(const std::string& given, const char* argv0) {
  if (!given.empty()) return given;
#ifdef SKYHULL_DATA_DIR
  if (std::filesystem::is_directory(SKYHULL_DATA_DIR)) return SKYHULL_DATA_DIR;
#endif
  std::error_code ec;
  auto beside = std::filesystem::absolute(argv0, ec).parent_path() / "data";
  return beside.string();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skyhull: a portrait arena game of planes and fleets"};
  bool headless = false;
  int64_t frames = 0;
  int32_t matches = 1;
  uint64_t seed = 0;
  std::string prefs;
  std::string data;
  app.add_flag("--headless", headless, "Play without a window, on a virtual clock (the autopilot flies)");
  app.add_option("--frames", frames, "Stop after this many frames (0: when the match is settled)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--matches", matches, "Headless: play this many matches, seeds S, S+1, ... (balance runs)")
      ->check(CLI::PositiveNumber);
  app.add_option("--seed", seed, "Seed of the engine's random generator");
  app.add_option("--prefs", prefs, "Preference store file (\":memory:\" keeps nothing)");
  app.add_option("--data", data, "Data folder (tables/ and resources/)");
  CLI11_PARSE(app, argc, argv);

  engine::EngineOptions options;
  options.headless = true;
  options.prefsPath = prefs.empty() ? engine::PrefsStore::DefaultPath() : prefs;
  options.dataDir = FindDataDir(data, argv[0]);
  if (!std::filesystem::is_directory(options.dataDir)) {
    std::fprintf(stderr, "skyhull: data folder %s not found (use --data DIR)\n", options.dataDir.c_str());
    return 2;
  }
  if (!headless) engine::Log::Info("no window in this build yet: playing headless");

  // A whole match (hall, guide, 90 s of play, settle) fits well inside two minutes of frames.
  const int64_t maxFrames = frames > 0 ? frames : static_cast<int64_t>(120.0 / options.frameDelta);
  for (int32_t m = 0; m < matches; ++m) {
    options.seed = seed + static_cast<uint64_t>(m);
    auto started = std::chrono::steady_clock::now();
    std::string summary;
    int rc = RunHeadlessMatch(options, maxFrames, &summary);
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (rc == 2) {
      // Broken tables or templates: the one message says what and where.
      std::fprintf(stderr, "skyhull: %s\n", summary.c_str());
      return 2;
    }
    // Running out of the frames asked for is the run the caller wanted, not a failure.
    std::printf("skyhull: seed %llu: %s%s (%.0f ms)\n", static_cast<unsigned long long>(options.seed),
                rc == 1 ? "stopped before the end: " : "", summary.c_str(), ms);
  }
  return 0;
}

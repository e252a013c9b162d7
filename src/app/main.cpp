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
  int64_t frames = 600;
  uint64_t seed = 0;
  std::string prefs;
  std::string data;
  app.add_flag("--headless", headless, "Run without a window, on a virtual clock");
  app.add_option("--frames", frames, "Frames to run headless before exiting")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", seed, "Seed of the engine's random generator");
  app.add_option("--prefs", prefs, "Preference store file (\":memory:\" keeps nothing)");
  app.add_option("--data", data, "Data folder (tables/ and resources/)");
  CLI11_PARSE(app, argc, argv);

  engine::EngineOptions options;
  options.headless = true;
  options.seed = seed;
  options.prefsPath = prefs.empty() ? engine::PrefsStore::DefaultPath() : prefs;
  options.dataDir = FindDataDir(data, argv[0]);
  if (!std::filesystem::is_directory(options.dataDir)) {
    std::fprintf(stderr, "skyhull: data folder %s not found (use --data DIR)\n", options.dataDir.c_str());
    return 2;
  }
  if (!headless) engine::Log::Info("no window in this build yet: running headless");

  auto started = std::chrono::steady_clock::now();
  engine::Engine game(options);
  game.RunFrames(frames);
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::printf("skyhull: %lld frames, %.1f s of game time, %.1f ms\n",
              static_cast<long long>(game.clock().frameCount()), game.clock().time(), ms);
  return 0;
}

// skyhull: the game's entry point. Parses the command line, then plays in a window, or headless:
// whole matches through the real screens, one JSON line per match and a summary line.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_center.h"
#include "ads/ad_demo.h"
#include "ads/scripted/scripted_network.h"
#include "app/balance.h"
#include "app/windowed_cli.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"
#include "game/flow/headless_match.h"
#include "services/net/data_server_config.h"
#include "ui/screens/ui_screen_seams.h"

namespace {

// The data folder: the one given, else the source tree's (a developer build), else the one
// beside the executable (an installed game).
// An installed game's own data (share/skyhull/data beside its bin folder) comes before the
// source tree's, so an installed copy never plays a checkout's tables.
std::string FindDataDir(const std::string& given, const char* argv0) {
  if (!given.empty()) return given;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
#ifdef SKYHULL_INSTALLED_DATA
  const auto installed = (exe.parent_path() / SKYHULL_INSTALLED_DATA).lexically_normal();
  if (std::filesystem::is_directory(installed / "tables", ec)) return installed.string();
#endif
#ifdef SKYHULL_DATA_DIR
  if (std::filesystem::is_directory(SKYHULL_DATA_DIR)) return SKYHULL_DATA_DIR;
#endif
  return (exe.parent_path() / "data").string();
}

// A progress bar on stderr, drawn only for a person watching: when stderr is a terminal and the
// run has already taken a second.
class ProgressBar {
 public:
  ProgressBar() : started_(std::chrono::steady_clock::now()), terminal_(isatty(STDERR_FILENO) == 1) {}

  void Show(double fraction) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - started_ < std::chrono::seconds(1) || now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    constexpr int kWidth = 40;
    const int filled = static_cast<int>(fraction * kWidth + 0.5);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r[%s] %3d%%", bar.c_str(), static_cast<int>(fraction * 100.0 + 0.5));
    drawn_ = true;
  }

  // Clears the bar, so what is printed next starts on a clean line.
  void Finish() {
    if (drawn_) std::fprintf(stderr, "\r%*s\r", 48, "");
    drawn_ = false;
  }

 private:
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastDrawn_{};
  bool terminal_;
  bool drawn_ = false;
};

// Exit status of a headless run that played but could not save all it changed.
constexpr int kExitUnsaved = 4;

// The real screens, headless or in the window; their templates come with them.
std::unique_ptr<ScreenSeams> MakeScreens() { return CreateUIScreenSeams(engine::Engine::Get().assets()); }

// The ad test bench in the overlay, on the scripted network (no ad SDK is linked): one button
// per rule of the stored ad configuration, kept across scene changes.
void AddAdDemo() {
  OrvBasic::AD::ScriptedNetwork::Install(OrvBasic::AD::ADMgrType::ADMOB);
  engine::Scene& scene = engine::Engine::Get().scene();
  engine::SceneObject* bench = scene.CreateObject("ADDemo");
  scene.DontDestroyOnLoad(bench);
  bench->AddComponent<OrvBasic::AD::ADDemo>();
}

// The balance report's script: beside the data folder, in the source tree and installed alike.
std::string FindReportScript(const std::string& dataDir) {
  std::error_code ec;
  auto script = std::filesystem::absolute(dataDir, ec).parent_path() / "scripts" / "balance-report";
  return std::filesystem::exists(script, ec) ? script.string() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  // "skyhull balance ..." is "skyhull --balance ...".
  std::vector<std::string> words(argv, argv + argc);
  if (words.size() > 1 && words[1] == "balance") words[1] = "--balance";
  std::vector<char*> args;
  for (std::string& w : words) args.push_back(w.data());
  argc = static_cast<int>(args.size());
  argv = args.data();

  CLI::App app{"Skyhull: a portrait arena game of planes and fleets"};
#ifdef SKYHULL_VERSION
  app.set_version_flag("--version", std::string("skyhull ") + SKYHULL_VERSION);
#endif
  bool headless = false;
  int64_t frames = 0;
  int32_t matches = 1;
  int32_t level = -1;
  uint64_t seed = 0;
  std::string prefs;
  std::string data;
  app.add_flag("--headless", headless, "Play without a window, on a virtual clock (the autopilot flies)");
  app.add_option("--frames", frames, "Headless: stop after this many frames (0: when every match is paid)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--matches", matches,
                 "Headless: play this many matches in a row, from the hall to the next hall's payment")
      ->check(CLI::PositiveNumber);
  app.add_option("--level", level, "Headless: set the stored difficulty level first")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", seed, "Seed of the engine's random generator");
  app.add_option("--prefs", prefs,
                 "Preference store file (\":memory:\" keeps nothing; headless runs use it unless given)");
  app.add_option("--data", data, "Data folder (tables/ and resources/)");
  std::string server;
  app.add_option("--server", server,
                 "Data server for the leaderboard, http://host:port; stored as the setting (\"off\" clears it)");
  std::string tables;
  app.add_option("--tables", tables, "Headless: tables saved from the tuning panel, played in place of the shipped ones")
      ->check(CLI::ExistingFile);
  bool balance = false;
  std::vector<int32_t> levels;
  int32_t jobs = 0;
  std::string report = "balance-report";
  app.add_flag("--balance", balance,
               "Balance run (also \"skyhull balance\"): --matches seeded matches (20 unless given) at each of "
               "--levels, the level held, each from a fresh profile; lines on stdout and a report");
  app.add_option("--levels", levels, "Balance: the difficulty levels to play (default 0 3 6 9, or --level)")
      ->check(CLI::NonNegativeNumber)
      ->delimiter(',');
  app.add_option("--jobs", jobs, "Balance: worker processes at once (default: one per CPU)")
      ->check(CLI::PositiveNumber);
  app.add_option("--report", report, "Balance: the report's folder (matches.jsonl, index.html and its plots)");
  bool verbose = false;
  app.add_flag("-v,--verbose", verbose, "Show debug lines on the console (the analytics SDK calls, ...)");
  bool adDemo = false;
#if defined(SKYHULL_DEV_TOOLS)
  app.add_flag("--ad-demo", adDemo, "Show the ad test bench in the debug overlay (scripted ad network)");
#endif
  WindowedOptions windowed;
  AddWindowedOptions(app, windowed);
  CLI11_PARSE(app, argc, argv);
  std::optional<std::string> serverHost;
  if (!server.empty() && server != "off") {
    serverHost = OrvBasic::Common::DataServerConfig::HostOfUrl(server);
    if (!serverHost) {
      std::fprintf(stderr, "skyhull: --server %s is not an address like http://127.0.0.1:8095\n", server.c_str());
      return 2;
    }
  }
  // Stored once the run's preference store is open, before the game reads it.
  auto storeServer = [&server, &serverHost] {
    if (server.empty()) return;
    engine::PrefsStore& store = engine::Engine::Get().prefs();
    if (serverHost) store.SetString(OrvBasic::Common::DataServerConfig::kHostPrefKey, *serverHost);
    else store.DeleteKey(OrvBasic::Common::DataServerConfig::kHostPrefKey);
  };
  if (verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Debug);

  engine::EngineOptions options;
  options.seed = seed;
  options.dataDir = FindDataDir(data, argv[0]);
  if (!std::filesystem::is_directory(options.dataDir)) {
    std::fprintf(stderr, "skyhull: data folder %s not found (use --data DIR)\n", options.dataDir.c_str());
    return 2;
  }

  if (balance) {
    BalanceOptions run;
    run.engine = options;
    run.engine.headless = true;
    run.levels = !levels.empty() ? levels : level >= 0 ? std::vector<int32_t>{level} : std::vector<int32_t>{0, 3, 6, 9};
    run.matches = app.count("--matches") > 0 ? matches : 20;
    run.jobs = jobs > 0 ? jobs : std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    run.tablesFile = tables;
    run.reportDir = report;
    run.reportScript = FindReportScript(options.dataDir);
    run.makeScreens = MakeScreens;
    ProgressBar progress;
    run.onLine = [&progress](const std::string& line) {
      progress.Finish();
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    };
    run.onProgress = [&progress](double fraction) { progress.Show(fraction); };
    BalanceResult result = RunBalance(run);
    progress.Finish();
    if (result.exitCode != 0) {
      std::fprintf(stderr, "skyhull: balance: %s\n", result.error.c_str());
      return result.exitCode;
    }
    if (run.reportScript.empty()) {
      std::fprintf(stderr, "skyhull: balance: %d matches played; no report script beside %s, so no report\n",
                   result.played, options.dataDir.c_str());
      return 1;
    }
    engine::Log::Info("balance: " + std::to_string(result.played) + " matches played; report " +
                      (std::filesystem::path(report) / "index.html").string());
    return 0;
  }

  if (!headless) {
    options.headless = false;
    options.prefsPath = prefs.empty() ? engine::PrefsStore::DefaultPath() : prefs;
    return RunWindowed(windowed, options, [adDemo, &storeServer] {
      storeServer();
      if (adDemo) AddAdDemo();
      return MakeScreens();
    });
  }

  // A headless run is a simulation: it leaves the player's own profile alone unless asked, and
  // the same seed then gives the same lines.
  options.headless = true;
  options.prefsPath = prefs.empty() ? std::string(":memory:") : prefs;
  HeadlessRunOptions run;
  run.engine = options;
  run.matches = matches;
  run.level = level;
  run.tablesFile = tables;
  run.maxFrames = frames;
  run.makeScreens = [&storeServer] {
    storeServer();
    return MakeScreens();
  };
  ProgressBar progress;
  run.onMatch = [&progress](const MatchReport& report) {
    progress.Finish();  // a terminal showing both streams gets the line on a clean row
    std::printf("%s\n", MatchReportLine(report).c_str());
    std::fflush(stdout);
  };
  run.onProgress = [&progress](double fraction) { progress.Show(fraction); };
  HeadlessRunResult result = RunHeadlessMatches(run);
  progress.Finish();
  if (result.exitCode == 2) {
    // Broken tables or templates: the one message says what and where.
    std::fprintf(stderr, "skyhull: %s\n", result.error.c_str());
    return 2;
  }
  std::printf("%s\n", RunSummaryLine(result.reports, matches).c_str());
  if (result.unsavedChanges > 0) {
    // The profile on disk is behind the run: a caller must not take the run as saved.
    std::fprintf(stderr, "skyhull: %lld change(s) to the preference store could not be saved and are lost\n",
                 static_cast<long long>(result.unsavedChanges));
    return kExitUnsaved;
  }
  if (result.exitCode == 1) {
    // Running out of the frames asked for is the run the caller wanted; a stuck run is not.
    std::fprintf(stderr, "skyhull: %lld frames played, %zu of %d matches paid\n",
                 static_cast<long long>(result.frames), result.reports.size(), matches);
    return frames > 0 ? 0 : 1;
  }
  return 0;
}

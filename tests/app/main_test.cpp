// The skyhull binary's headless run: whole matches through the real screens, one JSON line per
// match and a summary line; the same seed gives the same lines. Its profile file: the quit
// moment stored at the end, lost saves reported in the exit status, and a process killed at
// any moment leaving the profile as it was after some whole number of payments.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "engine/prefs/prefs_store.h"

namespace {

using skyhull_test::TempFolder;

struct Output {
  int status = -1;
  std::vector<std::string> lines;
};

// Runs the binary with `args`; stdout only, split into lines.
Output RunSkyhull(const std::string& args) {
  Output run;
  // Where `args` sends stderr itself, that wins over the default below.
  const std::string command = std::string(SKYHULL_BINARY) + " " + args +
                              (args.find(" 2>") == std::string::npos ? " 2>/dev/null" : "");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::string out;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  run.status = pclose(pipe);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

TEST(SkyhullMain, HeadlessMatchesPrintOneLinePerMatchTheSameForTheSameSeed) {
  const std::string args = "--headless --matches 2 --seed 11 --level 2 --data " SKYHULL_DATA_DIR;
  Output a = RunSkyhull(args);
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(a.lines.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    nlohmann::json line = nlohmann::json::parse(a.lines[i]);
    EXPECT_EQ(line["match"], i + 1);
    EXPECT_EQ(line["seed"], 11);
    EXPECT_GE(line["place"].get<int>(), 1);
    EXPECT_LE(line["place"].get<int>(), 10);
    for (const char* key : {"kills", "children", "seconds", "ended", "gold", "ex", "exLevel"}) {
      EXPECT_TRUE(line.contains(key)) << key;
    }
  }
  EXPECT_EQ(nlohmann::json::parse(a.lines[0])["level"], 2);  // --level set it before the first hall
  nlohmann::json summary = nlohmann::json::parse(a.lines[2]);
  EXPECT_EQ(summary["summary"], true);
  EXPECT_EQ(summary["matches"], 2);

  Output b = RunSkyhull(args);
  EXPECT_EQ(b.lines, a.lines);
}

// Both streams of a run, stderr through a file the test owns.
struct Streams {
  int status = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

Streams RunSkyhullBothStreams(const std::string& args) {
  char errPath[] = "/tmp/skyhull-stderr-XXXXXX";
  const int fd = mkstemp(errPath);
  Streams run;
  if (fd < 0) return run;
  close(fd);
  Output out = RunSkyhull(args + " 2>" + errPath);
  run.status = out.status;
  run.out = out.lines;
  std::ifstream err(errPath);
  for (std::string line; std::getline(err, line);) run.err.push_back(line);
  std::remove(errPath);
  return run;
}

TEST(SkyhullMain, DefaultHeadlessRunKeepsTheConsoleQuietAndVerboseShowsTheSdkCalls) {
  const std::string args = "--headless --matches 2 --seed 5 --data " SKYHULL_DATA_DIR;
  Streams quiet = RunSkyhullBothStreams(args);
  ASSERT_EQ(quiet.status, 0);
  ASSERT_EQ(quiet.out.size(), 3u);  // two matches and the summary, nothing else
  for (const std::string& line : quiet.out) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_LE(quiet.err.size(), 3u);
  for (const std::string& line : quiet.err) {
    EXPECT_EQ(line.rfind("[info]", 0), 0u) << line;  // no debug lines, no warnings, no errors
  }

  for (const char* flag : {"--verbose", "-v"}) {
    Streams verbose = RunSkyhullBothStreams(args + " " + flag);
    ASSERT_EQ(verbose.status, 0) << flag;
    EXPECT_EQ(verbose.out, quiet.out) << flag;  // the lines do not depend on the console
    const bool sdkCalls = std::any_of(verbose.err.begin(), verbose.err.end(), [](const std::string& line) {
      return line.rfind("[debug]", 0) == 0 && line.find("GameAnalytics SDK: NewDesignEvent") != std::string::npos;
    });
    EXPECT_TRUE(sdkCalls) << flag;
  }
}

TEST(SkyhullMain, BrokenDataFolderExitsWithTwo) {
  Output run = RunSkyhull("--headless --data /nonexistent-skyhull-data");
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  EXPECT_TRUE(run.lines.empty());
}

TEST(SkyhullMain, HeadlessQuitStoresTheQuitMomentAsTheWindowsDoes) {
  TempFolder folder;
  const std::string prefs = folder.File("prefs.sqlite3");
  Output run = RunSkyhull("--headless --matches 1 --seed 4 --prefs '" + prefs + "' --data " SKYHULL_DATA_DIR);
  ASSERT_EQ(WEXITSTATUS(run.status), 0);
  std::string error;
  auto store = engine::PrefsStore::Open(prefs, &error);
  ASSERT_TRUE(store) << error;
  // Ticks of 100 ns since year 1 on the local clock: now, give or take a day of time zones.
  const auto unixTicks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  const int64_t now = 621'355'968'000'000'000 + unixTicks;
  const int64_t stored = std::stoll(store->GetString("OfflineTime", "0"));
  EXPECT_LT(std::llabs(stored - now), int64_t{864'000'000'000}) << stored;
}

TEST(SkyhullMain, HeadlessRunThatCouldNotSaveExitsWithTheCount) {
  TempFolder folder;
  const std::string prefs = folder.File("prefs.sqlite3");
  // A file size limit of 35 KiB: the store opens, then its log file outgrows the limit and
  // every later save fails as on a full disk. The signal the limit raises is ignored.
  const std::string command = "sh -c \"trap '' XFSZ; ulimit -f 70; exec '" + std::string(SKYHULL_BINARY) +
                              "' --headless --matches 3 --seed 3 --prefs '" + prefs + "' --data " SKYHULL_DATA_DIR +
                              "\" 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 4) << out;
  EXPECT_NE(out.find("change(s) to the preference store could not be saved and are lost"), std::string::npos) << out;
  EXPECT_NE(out.find("\"summary\":true"), std::string::npos) << "the run itself was played";
}

TEST(SkyhullMain, MalformedInputScriptIsNamedByLineAndNothingElseIsBlamed) {
  TempFolder folder;
  const std::string script = folder.File("input.txt");
  {
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("# a comment\n1.0 tap 50% 50%\nsoon tap 10 10\n", f);
    fclose(f);
  }
  const std::string command = "SDL_VIDEODRIVER=offscreen '" + std::string(SKYHULL_BINARY) + "' --input '" + script +
                              "' --exit-at 1 --prefs :memory: --data " SKYHULL_DATA_DIR + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 2) << out;
  EXPECT_NE(out.find("line 3"), std::string::npos) << out;
  EXPECT_EQ(out.find("window"), std::string::npos) << "a broken script is not the window's fault:\n" << out;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The profile as the match lines tell it.
struct Profile {
  int64_t gold = 0;
  int32_t ex = 0;
  int32_t exLevel = 0;
  bool operator==(const Profile&) const = default;
};

std::string Describe(const Profile& p) {
  return "gold " + std::to_string(p.gold) + ", ex " + std::to_string(p.ex) + ", exLevel " + std::to_string(p.exLevel);
}

// Reads the file's profile, opening it as the game's next start would (which also folds the
// log of a killed writer into the file). Fails the test when the store is not readable.
Profile StoredProfile(const std::string& path) {
  std::string error;
  auto store = engine::PrefsStore::Open(path, &error);
  EXPECT_TRUE(store) << error;
  if (!store) return {};
  EXPECT_EQ(store->keptAside(), "") << "the profile was found unreadable";
  const std::string gold = store->GetString("Gold", "0");
  return {std::stoll(gold.empty() ? "0" : gold), store->GetInt("EX", 0), store->GetInt("EXLevel", 0)};
}

struct ChildRun {
  std::vector<std::string> lines;
  bool killed = false;
  double seconds = 0;
};

// Runs the binary with `args`, reading its stdout; SIGKILLs it once `killAfter` seconds have
// passed (never when negative).
ChildRun RunAndKill(const std::vector<std::string>& args, double killAfter) {
  ChildRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(SKYHULL_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SKYHULL_BINARY, argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  for (;;) {
    int timeout = -1;
    if (killAfter >= 0 && !run.killed) {
      const double left = killAfter - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (left <= 0) {
        kill(child, SIGKILL);
        run.killed = true;
        continue;
      }
      timeout = static_cast<int>(left * 1000.0) + 1;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, timeout) == 0) continue;  // the moment to kill has come
    std::array<char, 4096> buffer{};
    const ssize_t n = read(fds[0], buffer.data(), buffer.size());
    if (n <= 0) break;
    out.append(buffer.data(), static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.killed = WIFSIGNALED(status);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

TEST(SkyhullMain, KilledAtRandomMomentsTheProfileIsNeverHalfPaid) {
  TempFolder folder;
  const std::string prefs = folder.File("prefs.sqlite3");
  const std::string reference = folder.File("reference.sqlite3");
  std::mt19937 random(20261231);
  // A sanitizer build plays some thirty times slower: fewer rounds keep the test's time modest.
  constexpr int kRounds = kSanitized ? 2 : 6;
  constexpr int kMatches = kSanitized ? 1 : 2;
  int killedMidRun = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Profile before = StoredProfile(prefs);  // folds a killed run's log into the file
    std::error_code ec;
    std::filesystem::copy_file(prefs, reference, std::filesystem::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << ec.message();
    const std::vector<std::string> args = {"--headless", "--matches", std::to_string(kMatches), "--seed",
                                           std::to_string(100 + round), "--data", SKYHULL_DATA_DIR, "--prefs"};

    // The same run from the same profile, to its end: the profile after each payment.
    std::vector<std::string> referenceArgs = args;
    referenceArgs.push_back(reference);
    const ChildRun whole = RunAndKill(referenceArgs, -1);
    ASSERT_EQ(whole.lines.size(), static_cast<size_t>(kMatches + 1));
    std::vector<Profile> allowed = {before};
    for (int i = 0; i < kMatches; ++i) {
      const nlohmann::json line = nlohmann::json::parse(whole.lines[i]);
      allowed.push_back({line["gold"].get<int64_t>(), line["ex"].get<int32_t>(), line["exLevel"].get<int32_t>()});
    }

    std::vector<std::string> killedArgs = args;
    killedArgs.push_back(prefs);
    const double at = std::uniform_real_distribution<double>(0.0, whole.seconds)(random);
    const ChildRun killed = RunAndKill(killedArgs, at);
    killedMidRun += killed.killed;
    const Profile found = StoredProfile(prefs);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), found), allowed.end())
        << "killed after " << at << " s with " << killed.lines.size() << " line(s) out: " << Describe(found)
        << " is no whole number of payments after " << Describe(before);
    // Whatever was reported paid was stored.
    const size_t paid = killed.lines.size() > static_cast<size_t>(kMatches) ? kMatches : killed.lines.size();
    if (paid > 0) {
      EXPECT_NE(std::find(allowed.begin() + static_cast<std::ptrdiff_t>(paid), allowed.end(), found), allowed.end())
          << "a reported payment was lost";
    }
  }
  EXPECT_GE(killedMidRun, kRounds / 2) << "most runs should be cut short";
}

}  // namespace

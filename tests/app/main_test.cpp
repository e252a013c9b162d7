// The skyhull binary's headless run: whole matches through the real screens, one JSON line per
// match and a summary line; the same seed gives the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

}  // namespace

// The skyhull binary's headless run: whole matches through the real screens, one JSON line per
// match and a summary line; the same seed gives the same lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>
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
  const std::string command = std::string(SKYHULL_BINARY) + " " + args + " 2>/dev/null";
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

TEST(SkyhullMain, BrokenDataFolderExitsWithTwo) {
  Output run = RunSkyhull("--headless --data /nonexistent-skyhull-data");
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  EXPECT_TRUE(run.lines.empty());
}

}  // namespace

// skyhull balance: seeded matches at each level with the level held, worker processes, the
// lines in order, the report folder, and tables saved from the tuning panel in play.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Output {
  int status = -1;
  std::vector<std::string> lines;
};

Output RunSkyhull(const std::string& args) {
  Output run;
  const std::string command = std::string(SKYHULL_BINARY) + " " + args + " --data " SKYHULL_DATA_DIR " 2>/dev/null";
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

class RunBalance : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("skyhull-balance-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(RunBalance, HoldsEachLevelWritesOrderedLinesAndTheReport) {
  const fs::path report = dir / "report";
  Output run = RunSkyhull("balance --levels 1,7 --matches 2 --seed 3 --jobs 3 --report " + report.string());
  ASSERT_EQ(WEXITSTATUS(run.status), 0);
  ASSERT_EQ(run.lines.size(), 4u);
  const int levels[] = {1, 1, 7, 7};
  for (size_t i = 0; i < 4; ++i) {
    nlohmann::json line = nlohmann::json::parse(run.lines[i]);
    EXPECT_EQ(line["level"], levels[i]) << run.lines[i];  // held, whatever the match before did
    EXPECT_EQ(line["match"], static_cast<int>(i % 2) + 1);
    EXPECT_EQ(line["seed"], 3 + static_cast<int>(i % 2));
    EXPECT_GE(line["hostsDestroyed"].get<int>(), 0);
    EXPECT_LE(line["hostsDestroyed"].get<int>(), 10);
    ASSERT_TRUE(line["fleet"].is_array());
    EXPECT_GE(line["fleet"].size(), 2u);
    EXPECT_EQ(line["fleet"][0], 4);  // every host starts with four child planes
  }

  // Each match is the match a plain headless run of that level and seed plays from a fresh
  // profile: the same fields, the same values (the number is the match's within its level).
  Output plain = RunSkyhull("--headless --matches 1 --level 7 --seed 4");
  ASSERT_EQ(WEXITSTATUS(plain.status), 0);
  nlohmann::json alone = nlohmann::json::parse(plain.lines.at(0));
  nlohmann::json balanced = nlohmann::json::parse(run.lines[3]);
  for (const auto& [key, value] : alone.items()) {
    if (key != "match") {
      EXPECT_EQ(balanced[key], value) << key;
    }
  }

  std::ifstream file(report / "matches.jsonl");
  std::vector<std::string> saved;
  for (std::string line; std::getline(file, line);) saved.push_back(line);
  EXPECT_EQ(saved, run.lines);
  for (const char* name : {"index.html", "win_rate.png", "mean_place.png", "kills.png", "hosts_destroyed.png",
                           "fleet_end.png", "fleet_over_time.png", "endings.png", "run.json"}) {
    EXPECT_TRUE(fs::exists(report / name) && fs::file_size(report / name) > 0) << name;
  }
  std::ifstream page(report / "index.html");
  std::stringstream html;
  html << page.rdbuf();
  EXPECT_NE(html.str().find("win_rate.png"), std::string::npos);
  EXPECT_NE(html.str().find("<td>7</td>"), std::string::npos);  // a row for level 7
}

TEST_F(RunBalance, PlaysTheTablesSavedFromThePanel) {
  // Every place pays 1234 gold: the profile after each match shows which tables were played.
  nlohmann::json user;
  {
    std::ifstream in(fs::path(SKYHULL_DATA_DIR) / "tables" / "UserConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    user = nlohmann::json::parse(text.str());
  }
  user["GoldRwards"] = std::vector<int>(10, 1234);
  fs::create_directories(dir);
  std::ofstream(dir / "tuned.json") << nlohmann::json{{"UserConfig", user}}.dump();
  Output run = RunSkyhull("balance --levels 2 --matches 2 --jobs 2 --report " + (dir / "r").string() + " --tables " +
                   (dir / "tuned.json").string());
  ASSERT_EQ(WEXITSTATUS(run.status), 0);
  ASSERT_EQ(run.lines.size(), 2u);
  for (const std::string& text : run.lines) {
    nlohmann::json line = nlohmann::json::parse(text);
    const int kills = line["kills"];
    EXPECT_EQ(line["gold"].get<int>() - user["GoldkillRwards"][std::min(kills, 9)].get<int>(), 1234) << text;
  }

  // Tables that fail the checks stop the run before any match, with exit status 2.
  user["GoldRwards"][0] = -1;
  std::ofstream(dir / "broken.json") << nlohmann::json{{"UserConfig", user}}.dump();
  Output broken = RunSkyhull("balance --levels 2 --matches 1 --report " + (dir / "b").string() + " --tables " +
                      (dir / "broken.json").string());
  EXPECT_EQ(WEXITSTATUS(broken.status), 2);
  EXPECT_TRUE(broken.lines.empty());
}

}  // namespace

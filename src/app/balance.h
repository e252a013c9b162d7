// Balance runs: many seeded headless matches at each chosen difficulty level, the level held
// for every match (each one starts from a fresh profile at that level), played in worker
// processes so that every match has a world of its own, then a report for designers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/flow/screen_seams.h"

struct BalanceOptions {
  engine::EngineOptions engine;  // dataDir; its seed is the first match's
  std::vector<int32_t> levels;
  int32_t matches = 20;  // per level; match i of every level has the seed engine.seed + i
  int32_t jobs = 1;      // worker processes at once
  std::string tablesFile;  // tables saved from the tuning panel; empty: the shipped ones
  // The report's folder: matches.jsonl (one line per match), run.json, index.html and plots.
  std::string reportDir;
  // The script that draws the report (scripts/balance-report); empty: no report, lines only.
  std::string reportScript;
  std::function<std::unique_ptr<ScreenSeams>()> makeScreens;
  // Each match's line, in the order of the levels and then the seeds.
  std::function<void(const std::string&)> onLine;
  // The share of the matches done, 0 to 1.
  std::function<void(double)> onProgress;
};

struct BalanceResult {
  // 0: every match played and the report written; 1: a match or the report failed; 2: the
  // tables or templates are broken.
  int exitCode = 0;
  std::string error;
  int32_t played = 0;
};

BalanceResult RunBalance(const BalanceOptions& options);

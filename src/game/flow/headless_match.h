// Headless runs: whole matches played through the real flow without a window. The screens
// the caller provides run headless, the autopilot flies the player's ship, and a MatchDriver
// presses the buttons with pointer events, one report per match. Used by the skyhull binary's
// --headless runs and by the end-to-end tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/flow/headless_screens.h"
#include "game/flow/match_report.h"
#include "game/flow/screen_seams.h"

struct HeadlessRunOptions {
  engine::EngineOptions engine;  // its seed is the run's seed
  int32_t matches = 1;
  // The stored difficulty level is set to this before the first hall; negative: kept.
  int32_t level = -1;
  // Tables saved from the tuning panel (tuned_tables.h), read over the data folder's; empty:
  // the data folder's own.
  std::string tablesFile;
  // Frames the whole run may take; 0: kMatchFrameSeconds of frames for every match.
  int64_t maxFrames = 0;
  // The seam the flow opens its screens through, made once the engine exists (it may register
  // its screens' templates then); empty: the do-nothing seam.
  std::function<std::unique_ptr<ScreenSeams>()> makeScreens;
  // Each match's report, as soon as the hall has paid it.
  std::function<void(const MatchReport&)> onMatch;
  // After every frame, with the share of the run played (0 to 1).
  std::function<void(double)> onProgress;
};

struct HeadlessRunResult {
  // 0: every match played; 1: the frames ran out first; 2: the tables or templates are broken.
  int exitCode = 0;
  std::vector<MatchReport> reports;
  int64_t frames = 0;
  // The one message for exit code 2.
  std::string error;
  // Changes to the preference store that could not be saved by the end of the run: lost.
  int64_t unsavedChanges = 0;
};

// Game time allowed per match before a run counts as stuck: a 90 s match, the guide, the
// zoom, the settle screen and the payment fit well inside it.
inline constexpr double kMatchFrameSeconds = 150.0;

HeadlessRunResult RunHeadlessMatches(const HeadlessRunOptions& options);

// The one-line text of a HeadlessScreens result, e.g. "place 3 of 10, kills 2, fleet 41 | fleets 41 0 17 ...".
std::string DescribeMatch(const MatchResult& result);

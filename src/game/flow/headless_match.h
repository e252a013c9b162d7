// RunHeadlessMatch: one seeded match without UI through the real flow (hall, guide, play,
// end of match, settle), the player's ship steered by the autopilot. Used by the skyhull
// binary's headless run and by the balance runs.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "game/flow/headless_screens.h"

// Returns the process exit code: 0 when the match was settled, 1 when `maxFrames` ran out
// first, 2 when the tables or templates are broken (`summary` then holds the one message).
// `summary` gets a short result: place, kills, fleet sizes. `result` (optional) the details.
int RunHeadlessMatch(const engine::EngineOptions& options, int64_t maxFrames, std::string* summary,
                     MatchResult* result = nullptr);

// The one-line text of a result, e.g. "place 3 of 10, kills 2, fleet 41 | fleets 41 0 17 ...".
std::string DescribeMatch(const MatchResult& result);

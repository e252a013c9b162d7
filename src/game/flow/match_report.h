// MatchReport: what a headless run tells about one match it played, and the JSON lines it
// prints (one per match, then one summary line), so balance scripts read them with any JSON
// tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MatchReport {
  int32_t match = 0;     // 1 for the run's first match
  uint64_t seed = 0;     // the run's seed
  int32_t level = 0;     // the difficulty level the match was played at
  int32_t place = 0;     // 1 is first
  int32_t kills = 0;
  int32_t children = 0;  // the player's child planes when the match ended
  double seconds = 0.0;  // game time from the start of play to the end of the match
  // "destroyed" (the player's ship), "last-standing" (one host left) or "time" (the clock).
  std::string ended;
  // The profile after the hall paid the match.
  int64_t gold = 0;
  int32_t ex = 0;
  int32_t exLevel = 0;
  // For balance reports: the hosts destroyed in the match (the player's ship included) and the
  // player's fleet every kFleetSampleSeconds of play from its start (0 s, 5 s, ...) while the
  // match lasts; `children` is the fleet at the end.
  int32_t hostsDestroyed = 0;
  std::vector<int32_t> fleet;
};

inline constexpr double kFleetSampleSeconds = 5.0;

// {"match":1,"seed":7,"level":0,"place":3,...}: the fields in the order above.
std::string MatchReportLine(const MatchReport& report);

// MatchReportLine's fields, then "hostsDestroyed" and "fleet": one line of a balance run.
std::string BalanceReportLine(const MatchReport& report);

// {"summary":true,"matches":2,"wanted":2,"wins":1,...}: how many matches were played of those
// asked for, wins (first places), destroyed ships, mean place and kills, and the profile
// after the last payment.
std::string RunSummaryLine(const std::vector<MatchReport>& reports, int32_t wanted);

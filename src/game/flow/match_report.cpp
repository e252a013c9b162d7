// The JSON lines of a headless run.
#include "game/flow/match_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// Two decimals are all a balance report reads; fewer digits also keep lines short.
double Hundredths(double value) { return std::round(value * 100.0) / 100.0; }

// Both per-match lines start from this object, so a field added here appears in each of them. An
// ordered_json keeps the order of insertion, so these assignments fix the order of the printed
// keys; the plain json type would sort them by name.
nlohmann::ordered_json ReportJson(const MatchReport& r) {
  nlohmann::ordered_json line;
  line["match"] = r.match;
  line["seed"] = r.seed;
  line["level"] = r.level;
  line["place"] = r.place;
  line["kills"] = r.kills;
  line["children"] = r.children;
  line["seconds"] = Hundredths(r.seconds);
  line["ended"] = r.ended;
  line["gold"] = r.gold;
  line["ex"] = r.ex;
  line["exLevel"] = r.exLevel;
  return line;
}

}  // namespace

std::string MatchReportLine(const MatchReport& r) { return ReportJson(r).dump(); }

std::string BalanceReportLine(const MatchReport& r) {
  nlohmann::ordered_json line = ReportJson(r);
  line["hostsDestroyed"] = r.hostsDestroyed;
  line["fleet"] = r.fleet;
  return line.dump();
}

std::string RunSummaryLine(const std::vector<MatchReport>& reports, int32_t wanted) {
  int32_t wins = 0;
  int32_t destroyed = 0;
  double places = 0.0;
  double kills = 0.0;
  for (const MatchReport& r : reports) {
    // Places count from 1 in a report, while MatchSettle::Result counts from 0.
    if (r.place == 1) ++wins;
    if (r.ended == "destroyed") ++destroyed;
    places += r.place;
    kills += r.kills;
  }
  // Without reports both sums are 0, and the divisor 1 makes the means 0 instead of 0/0. Places 1
  // and 4 over two matches give 2.5.
  const double n = reports.empty() ? 1.0 : static_cast<double>(reports.size());
  nlohmann::ordered_json line;
  line["summary"] = true;
  line["matches"] = reports.size();
  line["wanted"] = wanted;
  line["wins"] = wins;
  line["destroyed"] = destroyed;
  line["meanPlace"] = Hundredths(places / n);
  line["meanKills"] = Hundredths(kills / n);
  // Calling back() on an empty vector is undefined, so a run without matches leaves these three
  // keys out.
  if (!reports.empty()) {
    line["gold"] = reports.back().gold;
    line["ex"] = reports.back().ex;
    line["exLevel"] = reports.back().exLevel;
  }
  return line.dump();
}

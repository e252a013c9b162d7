// GameAnalyticsMgr: design events and the reading of their values.
#include "analytics/game_analytics_mgr.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace GameAnalyticsNS {

GameAnalyticsMgr::GameAnalyticsMgr(std::unique_ptr<IGameAnalyticsSdk> sdk)
    : sdk_(sdk ? std::move(sdk) : std::make_unique<RecordingGameAnalyticsSdk>()) {}

void GameAnalyticsMgr::Init(const InformationCollection::ICConfigBase&) { sdk_->Initialize(); }

void GameAnalyticsMgr::SendEvent(const std::string& key) { sdk_->NewDesignEvent(key); }

void GameAnalyticsMgr::SendEvent(const std::string& key, const std::string& value) {
  sdk_->NewDesignEvent(key, ParseValue(value));
}

float GameAnalyticsMgr::ParseValue(const std::string& value) {
  const char* first = value.data();
  const char* last = value.data() + value.size();
  while (first < last && (*first == ' ' || *first == '\t')) ++first;
  while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
  // from_chars takes no leading '+', which a number written by hand may carry.
  if (first < last && *first == '+') {
    ++first;
    if (first < last && *first == '-') return 0.0f;
  }
  float parsed = 0.0f;
  auto [end, ec] = std::from_chars(first, last, parsed);
  // Out of range, trailing text, "nan" or "inf": an analytics value the service cannot sum.
  if (ec != std::errc() || end != last || first == last || !std::isfinite(parsed)) return 0.0f;
  return parsed;
}

}  // namespace GameAnalyticsNS

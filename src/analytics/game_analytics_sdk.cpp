// RecordingGameAnalyticsSdk: each call becomes one recorded SdkCall.
#include "analytics/game_analytics_sdk.h"

#include <charconv>

namespace GameAnalyticsNS {

using InformationCollection::SdkCall;

// Turns each SDK call into one SdkCall appended to log_: the method's name, then its arguments as
// text.
void RecordingGameAnalyticsSdk::Initialize() { log_.Add(SdkCall{"Initialize", {}, {}}); }

void RecordingGameAnalyticsSdk::NewDesignEvent(const std::string& eventName) {
  log_.Add(SdkCall{"NewDesignEvent", {eventName}, {}});
}

void RecordingGameAnalyticsSdk::NewDesignEvent(const std::string& eventName, float eventValue) {
  char buffer[64];
  // With no format argument, to_chars picks the shortest text that reads back as the same float,
  // so 56.0f becomes "56".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, eventValue);
  log_.Add(SdkCall{"NewDesignEvent", {eventName, ec == std::errc() ? std::string(buffer, end) : "0"}, {}});
}

}  // namespace GameAnalyticsNS

// RecordingAppsFlyerSdk: each call becomes one recorded SdkCall.
#include "analytics/apps_flyer_sdk.h"

namespace IC::AppsFlyer {

using InformationCollection::SdkCall;

// Turns each SDK call into an SdkCall holding the method name, its arguments in order and any
// named values, and hands it to log_. No call depends on an earlier one, so nothing checks that
// Start came first.
void RecordingAppsFlyerSdk::SetIsDebug(bool isDebug) {
  log_.Add(SdkCall{"SetIsDebug", {isDebug ? "true" : "false"}, {}});
}

void RecordingAppsFlyerSdk::SetAppsFlyerKey(const std::string& devKey) {
  // The {0} is the position of the key among the arguments, the one to mask.
  log_.Add(SdkCall{"SetAppsFlyerKey", {devKey}, {}}, {0});
}

void RecordingAppsFlyerSdk::SetAppID(const std::string& appID) { log_.Add(SdkCall{"SetAppID", {appID}, {}}); }

void RecordingAppsFlyerSdk::Start(const std::string& devKey) { log_.Add(SdkCall{"Start", {devKey}, {}}, {0}); }

std::string RecordingAppsFlyerSdk::GetAppsFlyerId() {
  log_.Add(SdkCall{"GetAppsFlyerId", {}, {}});
  // AppsFlyerMgr therefore stores an empty id after Init.
  return {};
}

void RecordingAppsFlyerSdk::SendRichEvent(const std::string& eventName,
                                          const std::map<std::string, std::string>& eventValues) {
  log_.Add(SdkCall{"SendRichEvent", {eventName}, eventValues});
}

}  // namespace IC::AppsFlyer

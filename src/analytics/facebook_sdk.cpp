// RecordingFacebookSdk: recorded calls and an initialisation that may complete later.
#include "analytics/facebook_sdk.h"

#include <charconv>
#include <utility>

namespace IC::Analytics {

using InformationCollection::SdkCall;

namespace {

// Records each call in log_, with floats as their shortest text, and simulates initialisation.
// Init stores its callback in pendingInit_, and CompleteInit, called at once or later from
// outside, marks the SDK initialised and runs what is stored.
std::string Text(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

void RecordingFacebookSdk::Init(std::function<void()> onInitComplete) {
  log_.Add(SdkCall{"Init", {}, {}});
  // An empty callback is left out, since calling an empty std::function throws.
  if (onInitComplete) pendingInit_.push_back(std::move(onInitComplete));
  if (initCompletesAtOnce_) CompleteInit();
}

void RecordingFacebookSdk::CompleteInit() {
  // Set before the callbacks run, so one that asks IsInitialized gets true.
  initialized_ = true;
  // Taken out first: a callback may start another Init.
  std::vector<std::function<void()>> callbacks = std::move(pendingInit_);
  pendingInit_.clear();
  // An Init made by a callback fills the emptied pendingInit_, not this list.
  for (auto& callback : callbacks) callback();
}

void RecordingFacebookSdk::ActivateApp() { log_.Add(SdkCall{"ActivateApp", {}, {}}); }

void RecordingFacebookSdk::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                       const std::map<std::string, std::string>& parameters) {
  // A missing value becomes "", so the entry keeps two arguments.
  log_.Add(SdkCall{"LogAppEvent", {logEvent, valueToSum ? Text(*valueToSum) : std::string()}, parameters});
}

void RecordingFacebookSdk::LogPurchase(float logPurchase, const std::string& currency,
                                       const std::map<std::string, std::string>& parameters) {
  log_.Add(SdkCall{"LogPurchase", {Text(logPurchase), currency}, parameters});
}

}  // namespace IC::Analytics

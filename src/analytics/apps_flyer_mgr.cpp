// AppsFlyerMgr: game events as attribution SDK calls.
#include "analytics/apps_flyer_mgr.h"

#include <charconv>
#include <utility>

#include "analytics/apps_flyer_config.h"
#include "engine/platform/log.h"

namespace IC::AppsFlyer {

namespace {

// The shortest text that reads back as the same float ("30000", "0.99").
std::string DecimalText(float value) {
  char buffer[64];
  // The shortest text of a float fits well within the 64 bytes. to_chars writes no terminating
  // zero, so the string is built from the range up to end.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// A null sdk is replaced here, so the other methods use sdk_ without checking it.
AppsFlyerMgr::AppsFlyerMgr(std::unique_ptr<IAppsFlyerSdk> sdk)
    : sdk_(sdk ? std::move(sdk) : std::make_unique<RecordingAppsFlyerSdk>()) {}

void AppsFlyerMgr::Init(const InformationCollection::ICConfigBase& iCConfigBase) {
  // The pointer form of the cast gives null for another configuration type instead of throwing.
  const auto* config = dynamic_cast<const AppsFlyerConfig*>(&iCConfigBase);
  if (config == nullptr) {
    engine::Log::Warning("AppsFlyerMgr: given a configuration of another back-end (" + iCConfigBase.IcMgrPath() +
                         "); the SDK is not started");
    // Leaving here keeps appsFlyerId_ as it was.
    return;
  }
  sdk_->SetIsDebug(true);
  // The key and application id are handed over before Start, and the device id is asked for only
  // after it.
  sdk_->SetAppsFlyerKey(config->AppsFlyerKey);
  sdk_->SetAppID(config->AndroidAppID);
  sdk_->Start(config->AppsFlyerKey);
  appsFlyerId_ = sdk_->GetAppsFlyerId();
}

void AppsFlyerMgr::SendEvent(const std::string& key) { sdk_->SendRichEvent(key, {}); }

void AppsFlyerMgr::SendEvent(const std::string& key, const std::string& value) {
  sdk_->SendRichEvent(key, {{"af_content", value}});
}

void AppsFlyerMgr::SendEvent(const std::string& AppEventName, const std::map<std::string, std::string>& dict) {
  sdk_->SendRichEvent(AppEventName, dict);
}

void AppsFlyerMgr::BuyEvent(const std::string& commodityName, float price,
                            InformationCollection::CurrencyEnum currencyEnum) {
  // The price stands for one item: 0.99 goes out as revenue "0.99" with quantity "1".
  sdk_->SendRichEvent("af_purchase", {{"af_currency", InformationCollection::CurrencyName(currencyEnum)},
                                      {"af_revenue", DecimalText(price)},
                                      {"af_quantity", "1"},
                                      {"af_content_id", commodityName}});
}

}  // namespace IC::AppsFlyer

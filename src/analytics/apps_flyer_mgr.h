// AppsFlyerMgr: the attribution back-end, a thin layer over the attribution SDK: every event
// becomes a rich event, a purchase the SDK's "af_purchase".
#pragma once

#include <map>
#include <memory>
#include <string>

#include "analytics/apps_flyer_sdk.h"
#include "analytics/ic_mgr_base.h"

namespace IC::AppsFlyer {

class AppsFlyerMgr : public InformationCollection::ICMgrBase {
 public:
  // Null: the recording adapter.
  explicit AppsFlyerMgr(std::unique_ptr<IAppsFlyerSdk> sdk = nullptr);

  InformationCollection::IcSdkEnum GetIcSdkEnum() const override { return InformationCollection::IcSdkEnum::AppsFlyer; }
  // Debug mode on, the developer key, the Android application id, start, then the device id.
  // Any configuration but an AppsFlyerConfig is refused with a warning (the SDK is not started).
  void Init(const InformationCollection::ICConfigBase& iCConfigBase) override;
  void SendEvent(const std::string& key) override;
  // {"af_content": value}.
  void SendEvent(const std::string& key, const std::string& value) override;
  void SendEvent(const std::string& AppEventName, const std::map<std::string, std::string>& dict) override;
  // "af_purchase" with the currency's name, the price as decimal text, quantity "1" and the
  // commodity as the content id.
  void BuyEvent(const std::string& commodityName, float price,
                InformationCollection::CurrencyEnum currencyEnum) override;

  IAppsFlyerSdk& sdk() { return *sdk_; }
  // What the SDK answered at Init.
  const std::string& appsFlyerId() const { return appsFlyerId_; }

 private:
  std::unique_ptr<IAppsFlyerSdk> sdk_;
  std::string appsFlyerId_;
};

}  // namespace IC::AppsFlyer

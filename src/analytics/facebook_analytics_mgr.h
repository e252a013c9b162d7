// FacebookAnalyticsMgr: the social-network analytics back-end. Every event waits in a queue
// until the SDK is initialised and then goes out, in order, with the next event raised; each
// resume reports an app activation.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/facebook_sdk.h"
#include "analytics/ic_mgr_base.h"

namespace IC::Analytics {

class FacebookAnalyticsMgr : public InformationCollection::ICMgrBase {
 public:
  // Null: the recording adapter.
  explicit FacebookAnalyticsMgr(std::unique_ptr<IFacebookSdk> sdk = nullptr);

  InformationCollection::IcSdkEnum GetIcSdkEnum() const override {
    return InformationCollection::IcSdkEnum::FacebookAnalytics;
  }
  // An app activation, initialising the SDK first when it is not yet.
  void Init(const InformationCollection::ICConfigBase& iCConfigBase) override;
  void SendEvent(const std::string& key) override;
  // Parameters {key: value}.
  void SendEvent(const std::string& key, const std::string& value) override;
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dict) override;
  // A purchase of `price` in the currency's name, with {"mygame_packagename": commodityName}.
  void BuyEvent(const std::string& commodityName, float price,
                InformationCollection::CurrencyEnum currencyEnum) override;
  // Resuming reports an app activation as Init does; pausing does nothing.
  void OnAppPause(bool pauseStatus) override;

  // Queues `action`; once the SDK is initialised, runs every queued action in order and empties
  // the queue.
  void SendDetection(std::function<void()> action);

  IFacebookSdk& sdk() { return *sdk_; }

  // The SDK calls waiting for initialisation.
  std::vector<std::function<void()>> delayActions;

 private:
  void Activate();

  std::unique_ptr<IFacebookSdk> sdk_;
  // Watched by the SDK's init callback, which may come after this back-end is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace IC::Analytics

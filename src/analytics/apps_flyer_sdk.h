// The attribution SDK as the AppsFlyer back-end uses it, and the recording adapter that stands
// in for it on platforms without the SDK. A real SDK is one more adapter of IAppsFlyerSdk.
#pragma once

#include <map>
#include <string>

#include "analytics/sdk_call_log.h"

namespace IC::AppsFlyer {

class IAppsFlyerSdk {
 public:
  virtual ~IAppsFlyerSdk() = default;

  virtual void SetIsDebug(bool isDebug) = 0;
  virtual void SetAppsFlyerKey(const std::string& devKey) = 0;
  virtual void SetAppID(const std::string& appID) = 0;
  virtual void Start(const std::string& devKey) = 0;
  // The SDK's own id of this device; empty while it has none.
  virtual std::string GetAppsFlyerId() = 0;
  virtual void SendRichEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) = 0;
};

// Records every call (method names as above; a bool reads "true"/"false") and writes it to the
// debug log, the developer key masked. It has no device id to give.
class RecordingAppsFlyerSdk : public IAppsFlyerSdk {
 public:
  void SetIsDebug(bool isDebug) override;
  void SetAppsFlyerKey(const std::string& devKey) override;
  void SetAppID(const std::string& appID) override;
  void Start(const std::string& devKey) override;
  std::string GetAppsFlyerId() override;
  void SendRichEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) override;

  const InformationCollection::SdkCallLog& log() const { return log_; }

 private:
  InformationCollection::SdkCallLog log_{"AppsFlyer"};
};

}  // namespace IC::AppsFlyer

// ICMgrBase: what every analytics back-end implements. The collection manager forwards each
// event to the back-ends whose bit is in the event's mask; pause, update and close reach all.
#pragma once

#include <map>
#include <string>

#include "analytics/ic_sdk_enum.h"

namespace InformationCollection {

class ICConfigBase;

class ICMgrBase {
 public:
  virtual ~ICMgrBase() = default;

  // The back-end's own bit of the target mask.
  virtual IcSdkEnum GetIcSdkEnum() const = 0;
  // Receives the back-end's own configuration once, right after creation.
  virtual void Init(const ICConfigBase& iCConfigBase) = 0;
  virtual void SendEvent(const std::string& key) = 0;
  virtual void SendEvent(const std::string& key, const std::string& value) = 0;
  virtual void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dict) = 0;
  virtual void BuyEvent(const std::string& commodityName, float price, CurrencyEnum currencyEnum) {}
  // Once per frame.
  virtual void OnUpdate() {}
  // At quit, and whenever the manager is closed; calls may still follow.
  virtual void Close() {}
  // True when the application is paused, false when it resumes.
  virtual void OnAppPause(bool pauseStatus) {}
};

}  // namespace InformationCollection

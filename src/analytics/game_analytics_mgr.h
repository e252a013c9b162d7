// GameAnalyticsMgr: the game-analytics back-end. Key events and key-value events become design
// events (the value as a number); dictionaries and purchases are not reported to this service.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "analytics/game_analytics_sdk.h"
#include "analytics/ic_mgr_base.h"

namespace GameAnalyticsNS {

class GameAnalyticsMgr : public InformationCollection::ICMgrBase {
 public:
  // Null: the recording adapter.
  explicit GameAnalyticsMgr(std::unique_ptr<IGameAnalyticsSdk> sdk = nullptr);

  InformationCollection::IcSdkEnum GetIcSdkEnum() const override {
    return InformationCollection::IcSdkEnum::GameAnalytics;
  }
  void Init(const InformationCollection::ICConfigBase& iCConfigBase) override;
  void SendEvent(const std::string& key) override;
  // A design event valued `ParseValue(value)`.
  void SendEvent(const std::string& key, const std::string& value) override;
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dict) override {}

  // The whole text (blanks around it allowed) read as a finite float; 0 when it is not one.
  static float ParseValue(const std::string& value);

  IGameAnalyticsSdk& sdk() { return *sdk_; }

 private:
  std::unique_ptr<IGameAnalyticsSdk> sdk_;
};

}  // namespace GameAnalyticsNS

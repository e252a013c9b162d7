// The game-analytics SDK as the GameAnalytics back-end uses it, and the recording adapter that
// stands in for it on platforms without the SDK. A real SDK is one more adapter.
#pragma once

#include <string>

#include "analytics/sdk_call_log.h"

namespace GameAnalyticsNS {

class IGameAnalyticsSdk {
 public:
  virtual ~IGameAnalyticsSdk() = default;

  virtual void Initialize() = 0;
  virtual void NewDesignEvent(const std::string& eventName) = 0;
  virtual void NewDesignEvent(const std::string& eventName, float eventValue) = 0;
};

// Records every call and writes it to the debug log; a value is recorded as shortest text.
class RecordingGameAnalyticsSdk : public IGameAnalyticsSdk {
 public:
  void Initialize() override;
  void NewDesignEvent(const std::string& eventName) override;
  void NewDesignEvent(const std::string& eventName, float eventValue) override;

  const InformationCollection::SdkCallLog& log() const { return log_; }

 private:
  InformationCollection::SdkCallLog log_{"GameAnalytics"};
};

}  // namespace GameAnalyticsNS

// The social-network analytics SDK as the Facebook back-end uses it, and the recording adapter
// that stands in for it on platforms without the SDK. A real SDK is one more adapter.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/sdk_call_log.h"

namespace IC::Analytics {

class IFacebookSdk {
 public:
  virtual ~IFacebookSdk() = default;

  virtual bool IsInitialized() const = 0;
  // Starts initialisation; `onInitComplete` runs once it is done, possibly later.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                           const std::map<std::string, std::string>& parameters) = 0;
  virtual void LogPurchase(float logPurchase, const std::string& currency,
                           const std::map<std::string, std::string>& parameters) = 0;
};

// Records every call and writes it to the debug log. Init completes at once, or, made with
// `initCompletesAtOnce` false, only when CompleteInit() is called (as a real SDK that answers
// later). LogAppEvent records its value as a second argument, "" when there is none.
class RecordingFacebookSdk : public IFacebookSdk {
 public:
  explicit RecordingFacebookSdk(bool initCompletesAtOnce = true) : initCompletesAtOnce_(initCompletesAtOnce) {}

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                   const std::map<std::string, std::string>& parameters) override;
  void LogPurchase(float logPurchase, const std::string& currency,
                   const std::map<std::string, std::string>& parameters) override;

  // Finishes a pending Init: the SDK reads as initialised, then the waiting callbacks run.
  void CompleteInit();

  const InformationCollection::SdkCallLog& log() const { return log_; }

 private:
  bool initCompletesAtOnce_;
  bool initialized_ = false;
  std::vector<std::function<void()>> pendingInit_;
  InformationCollection::SdkCallLog log_{"Facebook"};
};

}  // namespace IC::Analytics

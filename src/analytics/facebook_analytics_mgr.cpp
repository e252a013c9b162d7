// FacebookAnalyticsMgr: the delayed queue and activations.
#include "analytics/facebook_analytics_mgr.h"

#include <optional>
#include <utility>

namespace IC::Analytics {

// Wraps each event in a closure and passes it to SendDetection, which holds it in delayActions
// until the SDK is initialised. Activations bypass that queue through Activate. Finishing
// initialisation does not empty the queue; the next SendDetection call does.
FacebookAnalyticsMgr::FacebookAnalyticsMgr(std::unique_ptr<IFacebookSdk> sdk)
    : sdk_(sdk ? std::move(sdk) : std::make_unique<RecordingFacebookSdk>()) {}

void FacebookAnalyticsMgr::Activate() {
  if (sdk_->IsInitialized()) {
    sdk_->ActivateApp();
    return;
  }
  // The callback holds a raw this, so it checks first that alive_ still exists; the member goes
  // away with this object.
  std::weak_ptr<bool> alive = alive_;
  sdk_->Init([this, alive] {
    if (alive.lock()) sdk_->ActivateApp();
  });
}

void FacebookAnalyticsMgr::Init(const InformationCollection::ICConfigBase&) { Activate(); }

void FacebookAnalyticsMgr::OnAppPause(bool pauseStatus) {
  if (!pauseStatus) Activate();
}

void FacebookAnalyticsMgr::SendEvent(const std::string& key) {
  SendDetection([this, key] { sdk_->LogAppEvent(key, std::nullopt, {}); });
}

void FacebookAnalyticsMgr::SendEvent(const std::string& key, const std::string& value) {
  // The key serves twice: "level" with "3" logs event "level" with {"level": "3"}.
  SendDetection([this, key, value] { sdk_->LogAppEvent(key, std::nullopt, {{key, value}}); });
}

void FacebookAnalyticsMgr::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dict) {
  SendDetection([this, eventName, dict] { sdk_->LogAppEvent(eventName, std::nullopt, dict); });
}

void FacebookAnalyticsMgr::BuyEvent(const std::string& commodityName, float price,
                                    InformationCollection::CurrencyEnum currencyEnum) {
  const std::string currency = InformationCollection::CurrencyName(currencyEnum);
  SendDetection([this, commodityName, price, currency] {
    sdk_->LogPurchase(price, currency, {{"mygame_packagename", commodityName}});
  });
}

void FacebookAnalyticsMgr::SendDetection(std::function<void()> action) {
  // An empty action is not queued, yet the call still flushes what waits.
  if (action) delayActions.push_back(std::move(action));
  if (!sdk_->IsInitialized()) return;
  // Taken out first, so an SDK call that raises another event cannot disturb this walk.
  std::vector<std::function<void()>> due = std::move(delayActions);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  delayActions.clear();
  // If A of [A, B] raises C, the nested call runs C before B.
  for (auto& run : due) run();
}

}  // namespace IC::Analytics

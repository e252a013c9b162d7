// RecordingBackEnd: an analytics back-end that keeps every call it receives, in order, for
// tests and tools to read back. It answers to the bit it is given.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "analytics/ic_mgr_base.h"

namespace InformationCollection {

class RecordingBackEnd : public ICMgrBase {
 public:
  enum class Kind { Key, KeyValue, Dict, Buy, Pause, Resume, Close };

  // One received call; only the fields of its kind are filled (Dict keeps its name in `key`).
  struct Call {
    Kind kind = Kind::Key;
    std::string key;
    std::string value;
    std::map<std::string, std::string> dict;
    float price = 0.0f;
    CurrencyEnum currency = CurrencyEnum::USD;
  };

  explicit RecordingBackEnd(IcSdkEnum bit) : bit_(bit) {}

  IcSdkEnum GetIcSdkEnum() const override { return bit_; }
  void Init(const ICConfigBase&) override {}
  void SendEvent(const std::string& key) override;
  void SendEvent(const std::string& key, const std::string& value) override;
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dict) override;
  void BuyEvent(const std::string& commodityName, float price, CurrencyEnum currencyEnum) override;
  void Close() override;
  void OnAppPause(bool pauseStatus) override;

  const std::vector<Call>& calls() const { return calls_; }
  // The keys (event names) of the events received, in order; pause, resume and close left out.
  std::vector<std::string> EventKeys() const;
  void Clear() { calls_.clear(); }

 private:
  IcSdkEnum bit_;
  std::vector<Call> calls_;
};

}  // namespace InformationCollection

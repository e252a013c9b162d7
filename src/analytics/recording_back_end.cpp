// RecordingBackEnd: every call becomes one Call record.
#include "analytics/recording_back_end.h"

#include <utility>

namespace InformationCollection {

namespace {

// Turns events, purchases, pause changes and closing into Call records appended to calls_, so the
// vector's order is the order of arrival. MakeCall fills the kind and the texts; the dictionary
// and purchase paths add their own fields before pushing, and fields not set keep the defaults of
// Call. EventKeys later filters the same list by kind.
RecordingBackEnd::Call MakeCall(RecordingBackEnd::Kind kind, std::string key = {}, std::string value = {}) {
  RecordingBackEnd::Call call;
  call.kind = kind;
  call.key = std::move(key);
  call.value = std::move(value);
  return call;
}

}  // namespace

void RecordingBackEnd::SendEvent(const std::string& key) { calls_.push_back(MakeCall(Kind::Key, key)); }

void RecordingBackEnd::SendEvent(const std::string& key, const std::string& value) {
  calls_.push_back(MakeCall(Kind::KeyValue, key, value));
}

void RecordingBackEnd::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dict) {
  Call call = MakeCall(Kind::Dict, eventName);
  call.dict = dict;
  calls_.push_back(std::move(call));
}

void RecordingBackEnd::BuyEvent(const std::string& commodityName, float price, CurrencyEnum currencyEnum) {
  Call call = MakeCall(Kind::Buy, commodityName);
  call.price = price;
  call.currency = currencyEnum;
  calls_.push_back(std::move(call));
}

void RecordingBackEnd::Close() { calls_.push_back(MakeCall(Kind::Close)); }

void RecordingBackEnd::OnAppPause(bool pauseStatus) {
  calls_.push_back(MakeCall(pauseStatus ? Kind::Pause : Kind::Resume));
}

std::vector<std::string> RecordingBackEnd::EventKeys() const {
  std::vector<std::string> keys;
  for (const Call& call : calls_) {
    // A purchase counts as an event, with its commodity name as the key. Repeats are kept, so the
    // same key sent twice gives two entries.
    if (call.kind == Kind::Key || call.kind == Kind::KeyValue || call.kind == Kind::Dict || call.kind == Kind::Buy) {
      keys.push_back(call.key);
    }
  }
  return keys;
}

}  // namespace InformationCollection

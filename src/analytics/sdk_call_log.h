// SdkCallLog: what the recording SDK adapters keep of each call an analytics back-end makes
// into an outside SDK, in order, each also written to the engine's debug log. A real SDK
// adapter sits in the same place and makes the calls for real.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace InformationCollection {

// One SDK call: the method, its plain arguments in order, and its parameter dictionary.
struct SdkCall {
  std::string method;
  std::vector<std::string> args;
  std::map<std::string, std::string> parameters;

  bool operator==(const SdkCall&) const = default;
};

class SdkCallLog {
 public:
  // `sdk` heads each debug line ("AppsFlyer", "Facebook", ...).
  explicit SdkCallLog(std::string sdk) : sdk_(std::move(sdk)) {}

  // The recording adapters are the default in a shipped game, so only the newest calls stay.
  static constexpr size_t kMaxCalls = 256;

  // Keeps the call (dropping the oldest past kMaxCalls) and writes it to the debug log. The
  // arguments whose index is in `hiddenArgs` (keys, ids) are kept but written as "***".
  void Add(SdkCall call, std::vector<size_t> hiddenArgs = {});

  const std::vector<SdkCall>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  std::string sdk_;
  std::vector<SdkCall> calls_;
};

}  // namespace InformationCollection

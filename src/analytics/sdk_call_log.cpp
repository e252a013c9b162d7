// SdkCallLog: keeping and printing recorded SDK calls.
#include "analytics/sdk_call_log.h"

#include <algorithm>
#include <utility>

#include "engine/platform/log.h"

namespace InformationCollection {

// Builds one debug line for the call, then stores the call with its arguments unmasked. With sdk_
// "Facebook", method "Log", args {"a", "b"} and hiddenArgs {1}, the line reads Facebook SDK:
// Log("a", ***).
void SdkCallLog::Add(SdkCall call, std::vector<size_t> hiddenArgs) {
  std::string line = sdk_ + " SDK: " + call.method + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i > 0) line += ", ";
    const bool hidden = std::find(hiddenArgs.begin(), hiddenArgs.end(), i) != hiddenArgs.end();
    line += hidden ? std::string("***") : "\"" + call.args[i] + "\"";
  }
  line += ")";
  if (!call.parameters.empty()) {
    line += " {";
    bool first = true;
    for (const auto& [key, value] : call.parameters) {
      line += (first ? "" : ", ") + key + ": " + value;
      first = false;
    }
    line += "}";
  }
  engine::Log::Debug(line);
  // Erasing before the push holds the size at 256 at most and keeps the oldest call at index 0.
  if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin());
  calls_.push_back(std::move(call));
}

}  // namespace InformationCollection

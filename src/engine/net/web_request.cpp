// A web request's state changes: finishing once, and aborting by its owner.
#include "engine/net/web_request.h"

namespace engine {

void WebRequest::Abort() {
  if (isDone()) return;
  // Passing responseCode_ back in keeps any status already received.
  Finish(Result::Aborted, responseCode_, "aborted");
}

// Leaving InProgress is what makes isDone() true. There is no check for an earlier result here, so
// callers make it first, as Abort does.
void WebRequest::Finish(Result result, int64_t responseCode, std::string error) {
  result_ = result;
  responseCode_ = responseCode;
  error_ = std::move(error);
  if (result != Result::Aborted) progress_ = 1.0;
}

const char* WebRequestResultName(WebRequest::Result result) {
  switch (result) {
    case WebRequest::Result::InProgress: return "InProgress";
    case WebRequest::Result::Success: return "Success";
    case WebRequest::Result::ConnectionError: return "ConnectionError";
    case WebRequest::Result::ProtocolError: return "ProtocolError";
    case WebRequest::Result::Timeout: return "Timeout";
    case WebRequest::Result::Aborted: return "Aborted";
  }
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

}  // namespace engine

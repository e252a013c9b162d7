// One web request's state: what was asked, how it ended, and the response. Shared between the
// code that asked for it and the WebRequests manager, which fills it in from Poll().
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class WebRequests;

class WebRequest {
 public:
  enum class Result {
    InProgress,
    Success,          // a response with a status below 400
    ConnectionError,  // no usable response: bad URL, refused, reset, DNS, TLS, too large
    ProtocolError,    // a response with a status of 400 or more; its body is still readable
    Timeout,          // the whole transfer took longer than its time-out
    Aborted,          // Abort(), AbortAll() or the manager's destruction
  };

  WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  // "GET" or "POST".
  const std::string& method() const { return method_; }

  bool isDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  // The HTTP status of the last response, 0 when none arrived.
  int64_t responseCode() const { return responseCode_; }
  // Empty on success; otherwise curl's own text, "HTTP 404", "timed out after 5 s" or "aborted".
  const std::string& error() const { return error_; }
  // The response body; filled in when the request completes.
  const std::string& text() const { return text_; }
  // Download progress in [0, 1]; stays 0 while the length is unknown, 1 once completed
  // (an aborted request keeps the value it had).
  double progress() const { return progress_; }

  // Ends the request at once as Aborted; the manager drops its transfer on the next Poll() and
  // does not call its onDone. Does nothing once the request is done.
  void Abort();

 private:
  friend class WebRequests;

  void Finish(Result result, int64_t responseCode, std::string error);

  std::string url_;
  std::string method_;
  Result result_ = Result::InProgress;
  int64_t responseCode_ = 0;
  std::string error_;
  std::string text_;
  double progress_ = 0.0;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

const char* WebRequestResultName(WebRequest::Result result);

}  // namespace engine

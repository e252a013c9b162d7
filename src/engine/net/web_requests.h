// The web request manager: GET and POST over libcurl's multi interface, advanced only by Poll(),
// which the engine calls once per frame. Nothing here ever waits on the network.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_request.h"

namespace engine {

// Owned by the engine and used from the main thread only. Requests to 127.0.0.1, localhost or
// [::1] ignore proxy settings; others honour the usual proxy environment variables.
class WebRequests {
 public:
  using DoneCallback = std::function<void(WebRequest&)>;

  // A time-out of zero or less (or not a number) means this; longer ones are cut to kMaxTimeout.
  static constexpr float kDefaultTimeoutSeconds = 30.0f;
  static constexpr float kMaxTimeoutSeconds = 3600.0f;
  // A body past this size ends the request as a ConnectionError rather than filling memory.
  static constexpr size_t kMaxResponseBytes = 64u << 20;
  // The bodies of all requests in flight together: a data block that would take them past it
  // ends its request as a ConnectionError (the others go on), so many large replies at once
  // cannot fill memory either. A completed body belongs to its request and no longer counts.
  static constexpr size_t kMaxTotalResponseBytes = 128u << 20;

  WebRequests();
  // Aborts every transfer still in flight (their requests read Aborted; no onDone runs).
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // Starts a request; it progresses on later Poll() calls. A URL that is empty, malformed or not
  // http(s) fails as ConnectionError on the next Poll(). Each header is one "Name: value" line;
  // a header holding a line break is dropped with a warning. onDone runs once, from Poll(), when
  // the request finishes on its own (success, error or time-out), never after an abort.
  WebRequestPtr Get(const std::string& url, float timeoutSeconds, std::vector<std::string> headers = {},
                    DoneCallback onDone = {});
  // Sends body as it is, with contentType as its Content-Type (none when empty).
  WebRequestPtr Post(const std::string& url, std::string body, const std::string& contentType, float timeoutSeconds,
                     std::vector<std::string> headers = {}, DoneCallback onDone = {});

  // Advances every transfer without waiting, completes the finished ones and then calls their
  // onDone callbacks (which may start new requests).
  void Poll();

  // Requests started and not yet completed by Poll().
  size_t activeCount() const;
  // Body bytes received so far by the requests in flight.
  size_t inFlightBytes() const { return inFlightBytes_; }
  // The two caps above, for this manager (tests set small ones); they apply to data arriving
  // from now on.
  void SetResponseLimits(size_t perResponseBytes, size_t totalBytes);

  // Ends every request in flight as Aborted, without callbacks.
  void AbortAll();

 private:
  struct Transfer;

  WebRequestPtr Start(std::unique_ptr<Transfer> transfer, const std::string& url, float timeoutSeconds,
                      const std::vector<std::string>& headers);
  void Complete(Transfer& transfer, int curlCode);
  void Release(Transfer& transfer);
  // Takes the transfer's body out of inFlightBytes_.
  void Uncount(Transfer& transfer);

  void* multi_ = nullptr;  // CURLM*, kept out of this header so curl.h stays out of game code
  std::vector<std::unique_ptr<Transfer>> transfers_;
  size_t maxResponseBytes_ = kMaxResponseBytes;
  size_t maxTotalBytes_ = kMaxTotalResponseBytes;
  size_t inFlightBytes_ = 0;
};

}  // namespace engine

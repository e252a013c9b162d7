// Web requests in the browser: the page's fetch (skyhull_web.js), with the desktop's time-outs,
// body cap and results. fetch runs on the browser's own loop; Poll() looks at each transfer
// once per frame and completes the finished ones, so nothing here ever waits. The browser
// decides on proxies, redirects (followed) and, for other origins, CORS.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/net/web_requests.h"
#include "engine/platform/log.h"

extern "C" {
// Starts fetches through a bridge of C functions and turns their outcomes into finished WebRequest
// objects. Get and Post build a Transfer and hand it to Start, which checks the URL, picks an id
// and calls skyhull_fetch_start. That id is the key for every later bridge call until Release
// gives it back. Poll reads each transfer's state, has Complete copy out the status, body and
// error, and runs the callbacks at the end.
void skyhull_fetch_start(int id, const char* method, const char* url, const char* headers, const char* body,
                         int bodySize, double timeoutMs, double maxBytes);
int skyhull_fetch_state(int id, double* progress);
int skyhull_fetch_status(int id);
void skyhull_fetch_error(int id, char* text, int size);
int skyhull_fetch_body_size(int id);
void skyhull_fetch_take_body(int id, char* into);
void skyhull_fetch_release(int id, int abort);
}

namespace engine {

namespace {

// These values are compared with what skyhull_fetch_state returns, so the numbers must match the
// bridge's. kConnection also serves transfers that never got an id.
enum FetchState : int { kInProgress = 0, kSuccess = 1, kConnection = 2, kProtocol = 3, kTimeout = 4 };

// 0, a negative or NaN gives 30 s, 2.5 stays 2.5, and 5000 is cut to 3600.
float EffectiveTimeout(float seconds) {
  if (!(seconds > 0.0f)) return WebRequests::kDefaultTimeoutSeconds;  // also catches NaN
  return std::min(seconds, WebRequests::kMaxTimeoutSeconds);
}

bool HasLineBreak(const std::string& text) {
  // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the string
  // would end before it.
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// The error text for a URL fetch cannot take, empty when it is usable.
std::string CheckUrl(const std::string& url) {
  if (url.empty()) return "empty URL";
  if (url.find('\0') != std::string::npos) return "malformed URL (contains a NUL byte)";
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "malformed URL: " + url;
  std::string name = url.substr(0, scheme);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name != "http" && name != "https") return "unsupported URL scheme \"" + name + "\" (only http and https)";
  const std::string rest = url.substr(scheme + 3);
  const size_t hostEnd = rest.find_first_of("/?#");
  if (rest.substr(0, hostEnd).empty()) return "malformed URL (no host): " + url;
  if (url.find_first_of(" \t\r\n") != std::string::npos) return "malformed URL (contains white space)";
  return "";
}

// Starts at 1 because an id of 0 marks a transfer without a fetch. It is shared by all managers,
// so their ids do not collide; the plain increment relies on main-thread use.
int g_nextId = 1;

}  // namespace

struct WebRequests::Transfer {
  WebRequestPtr request;
  DoneCallback onDone;
  std::string postBody;
  float timeoutSeconds = 0;
  std::string startError;
  int id = 0;  // the bridge's request, 0 when none was started
};

WebRequests::WebRequests() = default;

WebRequests::~WebRequests() { AbortAll(); }

WebRequestPtr WebRequests::Get(const std::string& url, float timeoutSeconds, std::vector<std::string> headers,
                               DoneCallback onDone) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::make_shared<WebRequest>(url, "GET");
  transfer->onDone = std::move(onDone);
  return Start(std::move(transfer), url, timeoutSeconds, headers);
}

WebRequestPtr WebRequests::Post(const std::string& url, std::string body, const std::string& contentType,
                                float timeoutSeconds, std::vector<std::string> headers, DoneCallback onDone) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::make_shared<WebRequest>(url, "POST");
  transfer->onDone = std::move(onDone);
  transfer->postBody = std::move(body);
  // Goes through the same line-break check in Start as the caller's own headers.
  if (!contentType.empty()) headers.insert(headers.begin(), "Content-Type: " + contentType);
  return Start(std::move(transfer), url, timeoutSeconds, headers);
}

WebRequestPtr WebRequests::Start(std::unique_ptr<Transfer> transfer, const std::string& url, float timeoutSeconds,
                                 const std::vector<std::string>& headers) {
  Transfer& t = *transfer;
  WebRequestPtr request = t.request;
  t.timeoutSeconds = EffectiveTimeout(timeoutSeconds);
  // Queued before the URL check, so a bad URL also ends in Poll(), with its callback, and never
  // inside Get or Post. The reference t stays valid because only the owning pointer moves.
  transfers_.push_back(std::move(transfer));
  t.startError = CheckUrl(url);
  if (!t.startError.empty()) return request;
  std::string lines;
  for (const std::string& header : headers) {
    // Headers are joined with '\n' into one C string, so a break inside one would split it into
    // two headers and a NUL would cut off all that follow.
    if (HasLineBreak(header)) {
      Log::Warning("web request " + url + ": a header holding a line break is dropped");
      continue;
    }
    lines += header;
    lines += '\n';
  }
  t.id = g_nextId++;
  // The time-out goes over in whole milliseconds: 0.1f s times 1000 is slightly over 100 and
  // rounds to 100.
  skyhull_fetch_start(t.id, request->method().c_str(), url.c_str(), lines.c_str(), t.postBody.data(),
                      static_cast<int>(t.postBody.size()), std::round(t.timeoutSeconds * 1000.0),
                      static_cast<double>(kMaxResponseBytes));
  return request;
}

void WebRequests::Poll() {
  // Transfers whose owner aborted them go first.
  for (auto& transfer : transfers_) {
    if (transfer->request->isDone()) Release(*transfer);
  }
  // Dropping these before any state is read keeps Complete from running on an aborted request, and
  // its onDone from being called.
  std::erase_if(transfers_, [](const auto& transfer) { return transfer->request->isDone(); });

  // Keeps each finished transfer, and so its callback and request, alive after it leaves
  // transfers_.
  std::vector<std::unique_ptr<Transfer>> finished;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = **it;
    // The state for a transfer with no id: it skips the bridge and is completed on this pass with
    // its startError.
    int state = kConnection;
    if (t.id != 0) {
      double progress = 0;
      state = skyhull_fetch_state(t.id, &progress);
      // A report of zero leaves the last value in place.
      if (progress > 0) t.request->progress_ = std::clamp(progress, 0.0, 1.0);
    }
    if (state == kInProgress) {
      ++it;
      continue;
    }
    Complete(t, state);
    finished.push_back(std::move(*it));
    it = transfers_.erase(it);
  }
  // Callbacks last: the manager is consistent by now, so they may start or abort requests.
  for (auto& transfer : finished) {
    if (transfer->onDone) transfer->onDone(*transfer->request);
  }
}

size_t WebRequests::activeCount() const {
  // A request its owner has aborted stays in the list until the next Poll(), so it is filtered out
  // here.
  return static_cast<size_t>(std::count_if(transfers_.begin(), transfers_.end(),
                                           [](const auto& transfer) { return !transfer->request->isDone(); }));
}

void WebRequests::AbortAll() {
  std::vector<std::unique_ptr<Transfer>> aborting = std::move(transfers_);
  transfers_.clear();
  for (auto& transfer : aborting) {
    Release(*transfer);
    transfer->request->Abort();
  }
}

void WebRequests::Complete(Transfer& transfer, int state) {
  WebRequest& request = *transfer.request;
  WebRequest::Result result = WebRequest::Result::ConnectionError;
  std::string error;
  int64_t status = 0;
  if (!transfer.startError.empty()) {
    error = transfer.startError;
  } else {
    status = skyhull_fetch_status(transfer.id);
    const int size = skyhull_fetch_body_size(transfer.id);
    // The string must have its full size before the bridge writes into it; a negative size counts
    // as empty. This happens for every outcome, which keeps the body of an HTTP error readable.
    request.text_.resize(static_cast<size_t>(std::max(0, size)));
    if (size > 0) skyhull_fetch_take_body(transfer.id, request.text_.data());
    char text[512] = {0};
    skyhull_fetch_error(transfer.id, text, sizeof text);
    error = text;
    switch (state) {
      case kSuccess: result = WebRequest::Result::Success; break;
      case kProtocol: result = WebRequest::Result::ProtocolError; break;
      case kTimeout: {
        result = WebRequest::Result::Timeout;
        std::ostringstream seconds;
        // The stream prints 5 as "5", where std::to_string would give "5.000000".
        seconds << transfer.timeoutSeconds;
        error = "timed out after " + seconds.str() + " s";
        break;
      }
      default: result = WebRequest::Result::ConnectionError; break;
    }
  }
  // Must come after the status, body and error are read, since it gives up the id they are looked
  // up by.
  Release(transfer);
  request.Finish(result, status, std::move(error));
  if (result != WebRequest::Result::Success) {
    Log::Warning("web request " + request.method() + " " + request.url() + " failed: " + request.error());
  }
}

void WebRequests::Release(Transfer& transfer) {
  if (transfer.id != 0) skyhull_fetch_release(transfer.id, 1);
  // Clearing the id makes a second Release do nothing.
  transfer.id = 0;
}

}  // namespace engine

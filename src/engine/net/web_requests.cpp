// Web requests over libcurl's multi interface. Every transfer advances inside Poll() through
// curl_multi_perform, which never waits, so a slow or dead server costs a frame nothing.
#include "engine/net/web_requests.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sstream>

#include "engine/platform/log.h"

namespace engine {

namespace {

constexpr long kMaxRedirects = 5;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) Log::Error(std::string("curl_global_init failed: ") + curl_easy_strerror(code));
  });
}

float EffectiveTimeout(float seconds) {
  if (!(seconds > 0.0f)) return WebRequests::kDefaultTimeoutSeconds;  // also catches NaN
  return std::min(seconds, WebRequests::kMaxTimeoutSeconds);
}

std::string FormatSeconds(float seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

// "64 MiB" for whole mebibytes, otherwise the byte count.
std::string SizeText(size_t bytes) {
  constexpr size_t kMiB = size_t{1} << 20;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

bool HasLineBreak(const std::string& text) {
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// curl's URL parser has already turned shorthand such as 127.1 into dotted quads.
bool IsLoopbackHost(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  return host == "localhost" || host.rfind("127.", 0) == 0 || host == "[::1]";
}

// Checks the URL before curl sees it, so a bad one fails with a clear message. Returns the
// error text, empty when the URL is usable.
std::string CheckUrl(const std::string& url, bool* loopback) {
  *loopback = false;
  if (url.empty()) return "empty URL";
  if (url.find('\0') != std::string::npos) return "malformed URL (contains a NUL byte)";

  CURLU* parsed = curl_url();
  if (parsed == nullptr) return "out of memory parsing the URL";
  std::string error;
  // Guessing the scheme matches what curl itself does with a URL that has none.
  CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME);
  if (code != CURLUE_OK) {
    error = "malformed URL '" + url + "': " + curl_url_strerror(code);
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(parsed, CURLUPART_HOST, &host, 0);
    std::string schemeText = scheme ? scheme : "";
    if (schemeText != "http" && schemeText != "https") {
      error = "unsupported scheme '" + schemeText + "' in URL '" + url + "'";
    }
    *loopback = host != nullptr && IsLoopbackHost(host);
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return error;
}

}  // namespace

struct WebRequests::Transfer {
  WebRequests* owner = nullptr;
  WebRequestPtr request;
  DoneCallback onDone;
  CURL* easy = nullptr;
  bool added = false;  // to the multi handle
  curl_slist* headers = nullptr;
  std::string postBody;  // curl reads it in place, so it lives as long as the transfer
  std::string body;
  bool overflowed = false;       // past the cap of one body
  bool overflowedTotal = false;  // past the cap of all bodies in flight
  size_t counted = 0;            // body bytes counted in the owner's inFlightBytes_
  float timeoutSeconds = 0.0f;
  std::string startError;  // set when the request never reached curl
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

WebRequests::WebRequests() {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) Log::Error("curl_multi_init failed: web requests will all fail");
}

WebRequests::~WebRequests() {
  AbortAll();
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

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
  // An empty value removes curl's own form-encoded default: the body goes out untyped.
  headers.insert(headers.begin(), contentType.empty() ? "Content-Type:" : "Content-Type: " + contentType);
  // No "Expect: 100-continue" round trip, which costs a second against servers that ignore it.
  headers.insert(headers.begin(), "Expect:");
  return Start(std::move(transfer), url, timeoutSeconds, headers);
}

WebRequestPtr WebRequests::Start(std::unique_ptr<Transfer> transfer, const std::string& url, float timeoutSeconds,
                                 const std::vector<std::string>& headers) {
  Transfer& t = *transfer;
  t.owner = this;
  WebRequestPtr request = t.request;
  t.timeoutSeconds = EffectiveTimeout(timeoutSeconds);
  transfers_.push_back(std::move(transfer));

  bool loopback = false;
  t.startError = CheckUrl(url, &loopback);
  if (!t.startError.empty()) return request;
  if (multi_ == nullptr) {
    t.startError = "web requests unavailable (curl_multi_init failed)";
    return request;
  }
  t.easy = curl_easy_init();
  if (t.easy == nullptr) {
    t.startError = "curl_easy_init failed";
    return request;
  }

  CURL* easy = t.easy;
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(t.timeoutSeconds * 1000.0f)));
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // A URL from data or a server's redirect must never reach file://, ftp:// and the like.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Skyhull");
  curl_write_callback writeBody = [](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* target = static_cast<Transfer*>(user);
    WebRequests& owner = *target->owner;
    size_t bytes = size * count;
    // Anything short of `bytes` returned makes curl end the transfer.
    if (target->body.size() > owner.maxResponseBytes_ || bytes > owner.maxResponseBytes_ - target->body.size()) {
      target->overflowed = true;
      return 0;
    }
    if (owner.inFlightBytes_ > owner.maxTotalBytes_ || bytes > owner.maxTotalBytes_ - owner.inFlightBytes_) {
      target->overflowedTotal = true;
      return 0;
    }
    target->body.append(data, bytes);
    target->counted += bytes;
    owner.inFlightBytes_ += bytes;
    return bytes;
  };
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  if (loopback) {
    // http_proxy and friends in the environment must not divert traffic meant for this machine.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  }
  if (request->method() == "POST") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postBody.data());
  }

  for (const std::string& header : headers) {
    if (HasLineBreak(header)) {
      Log::Warning("web request " + url + ": dropped a header holding a line break");
      continue;
    }
    curl_slist* grown = curl_slist_append(t.headers, header.c_str());
    if (grown == nullptr) {
      t.startError = "out of memory building the headers";
      Release(t);
      return request;
    }
    t.headers = grown;
  }
  if (t.headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

  CURLMcode code = curl_multi_add_handle(multi_, easy);
  if (code != CURLM_OK) {
    t.startError = std::string("curl_multi_add_handle failed: ") + curl_multi_strerror(code);
    Release(t);
    return request;
  }
  t.added = true;
  return request;
}

void WebRequests::Poll() {
  // Transfers whose owner aborted them go first, before curl can feed them more data.
  for (auto& transfer : transfers_) {
    if (transfer->request->isDone()) Release(*transfer);
  }
  std::erase_if(transfers_, [](const auto& transfer) { return transfer->request->isDone(); });

  std::vector<std::unique_ptr<Transfer>> finished;
  auto takeOut = [&](Transfer* target) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.get() == target; });
    if (it == transfers_.end()) return;
    finished.push_back(std::move(*it));
    transfers_.erase(it);
  };

  std::vector<Transfer*> failedToStart;
  for (auto& transfer : transfers_) {
    if (!transfer->added) failedToStart.push_back(transfer.get());
  }
  for (Transfer* transfer : failedToStart) {
    Complete(*transfer, CURLE_FAILED_INIT);
    takeOut(transfer);
  }

  if (multi_ != nullptr && !transfers_.empty()) {
    int running = 0;
    CURLMcode code = curl_multi_perform(multi_, &running);
    if (code != CURLM_OK) Log::Warning(std::string("curl_multi_perform: ") + curl_multi_strerror(code));

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message is gone once its handle is removed, so read it out first.
      CURL* easy = message->easy_handle;
      CURLcode result = message->data.result;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
      if (transfer == nullptr) continue;
      Complete(*transfer, result);
      takeOut(transfer);
    }
  }

  for (auto& transfer : transfers_) {
    if (transfer->easy == nullptr) continue;
    curl_off_t received = 0;
    curl_off_t expected = -1;
    curl_easy_getinfo(transfer->easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    if (expected > 0) {
      transfer->request->progress_ = std::clamp(static_cast<double>(received) / static_cast<double>(expected), 0.0, 1.0);
    }
  }

  // Callbacks last: the manager is consistent by now, so they may start or abort requests.
  for (auto& transfer : finished) {
    if (transfer->onDone) transfer->onDone(*transfer->request);
  }
}

void WebRequests::SetResponseLimits(size_t perResponseBytes, size_t totalBytes) {
  maxResponseBytes_ = perResponseBytes;
  maxTotalBytes_ = totalBytes;
}

size_t WebRequests::activeCount() const {
  return static_cast<size_t>(std::count_if(transfers_.begin(), transfers_.end(),
                                           [](const auto& transfer) { return !transfer->request->isDone(); }));
}

void WebRequests::AbortAll() {
  // Moved out first so that nothing reached from here can touch the list being emptied.
  std::vector<std::unique_ptr<Transfer>> aborting = std::move(transfers_);
  transfers_.clear();
  for (auto& transfer : aborting) {
    Release(*transfer);
    transfer->request->Abort();
  }
}

void WebRequests::Complete(Transfer& transfer, int curlCode) {
  WebRequest& request = *transfer.request;
  long status = 0;
  if (transfer.easy != nullptr) curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  Uncount(transfer);
  request.text_ = std::move(transfer.body);

  WebRequest::Result result;
  std::string error;
  if (!transfer.startError.empty()) {
    result = WebRequest::Result::ConnectionError;
    error = transfer.startError;
  } else if (transfer.overflowed) {
    result = WebRequest::Result::ConnectionError;
    error = "response larger than " + SizeText(maxResponseBytes_);
  } else if (transfer.overflowedTotal) {
    result = WebRequest::Result::ConnectionError;
    error = "responses in flight would hold more than " + SizeText(maxTotalBytes_) + " together";
  } else if (curlCode == CURLE_OK) {
    result = status >= 400 ? WebRequest::Result::ProtocolError : WebRequest::Result::Success;
    if (status >= 400) error = "HTTP " + std::to_string(status);
  } else if (curlCode == CURLE_OPERATION_TIMEDOUT) {
    result = WebRequest::Result::Timeout;
    error = "timed out after " + FormatSeconds(transfer.timeoutSeconds) + " s";
  } else {
    result = WebRequest::Result::ConnectionError;
    error = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  }
  Release(transfer);
  request.Finish(result, status, std::move(error));
  if (result != WebRequest::Result::Success) {
    Log::Warning("web request " + request.method() + " " + request.url() + " failed: " + request.error());
  }
}

void WebRequests::Uncount(Transfer& transfer) {
  inFlightBytes_ -= transfer.counted;
  transfer.counted = 0;
}

void WebRequests::Release(Transfer& transfer) {
  Uncount(transfer);
  if (transfer.easy != nullptr) {
    if (transfer.added && multi_ != nullptr) curl_multi_remove_handle(multi_, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  transfer.added = false;
  curl_slist_free_all(transfer.headers);
  transfer.headers = nullptr;
}

}  // namespace engine

// WebChannel: the web requests of the message channel. It starts POST and GET requests through
// the engine and, polled once per frame, hands each tracked request's outcome to its callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/web_request.h"

namespace OrvBasic::Common {

class WebChannel {
 public:
  // `erro` is empty on success, and `data` then holds the reply body; on failure `erro` says
  // why (never empty) and `data` is empty.
  using Callback = std::function<void(const std::string& erro, std::vector<uint8_t> data)>;

  struct SendStruct {
    engine::WebRequestPtr request;  // null when the request could not be started
    Callback callback;
    std::string startError;  // why it could not be started
  };

  // How long each kind of request may take before it ends with an error, in seconds.
  struct Timeouts {
    float tracked = 15.0f;    // a POST with a callback
    float untracked = 30.0f;  // a POST without one
    float get = 600.0f;
  };

  WebChannel() = default;
  // Aborts the tracked requests, without callbacks.
  ~WebChannel();
  WebChannel(const WebChannel&) = delete;
  WebChannel& operator=(const WebChannel&) = delete;

  // POSTs `data` as the raw body. With a callback the request is tracked; without one it is
  // fired and forgotten: its outcome is never reported.
  void Send(const std::string& url, const std::vector<uint8_t>& data, Callback callback);
  // GETs `url` and tracks it.
  void Get(const std::string& url, Callback callback);

  // Hands every finished tracked request to its callback, in the order they were started.
  // A callback may send, get or Clear().
  void OnUpdate();
  // Aborts every tracked request without calling back.
  void Clear();

  size_t trackedCount() const { return ssPool.size(); }

  const Timeouts& timeouts() const { return timeouts_; }
  void timeouts(const Timeouts& value) { timeouts_ = value; }

 private:
  void Track(engine::WebRequestPtr request, Callback callback);

  std::vector<SendStruct> ssPool;
  Timeouts timeouts_;
};

}  // namespace OrvBasic::Common

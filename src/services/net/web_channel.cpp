// WebChannel over the engine's web requests, which advance in the engine's own poll; this class
// only looks at them once per frame.
#include "services/net/web_channel.h"

#include "engine/core/engine.h"
#include "engine/net/web_requests.h"
#include "engine/platform/log.h"

namespace OrvBasic::Common {

namespace {

constexpr const char* kContentType = "application/octet-stream";
constexpr const char* kNoEngine = "no engine is running, so web requests cannot start";

}  // namespace

WebChannel::~WebChannel() { Clear(); }

void WebChannel::Send(const std::string& url, const std::vector<uint8_t>& data, Callback callback) {
  engine::Engine* e = engine::Engine::TryGet();
  std::string body(data.begin(), data.end());
  if (!callback) {
    if (e == nullptr) {
      engine::Log::Warning(std::string("WebChannel: ") + kNoEngine + "; POST " + url + " dropped");
      return;
    }
    e->web().Post(url, std::move(body), kContentType, timeouts_.untracked);
    return;
  }
  if (e == nullptr) {
    ssPool.push_back({nullptr, std::move(callback), kNoEngine});
    return;
  }
  Track(e->web().Post(url, std::move(body), kContentType, timeouts_.tracked), std::move(callback));
}

void WebChannel::Get(const std::string& url, Callback callback) {
  engine::Engine* e = engine::Engine::TryGet();
  if (e == nullptr) {
    ssPool.push_back({nullptr, std::move(callback), kNoEngine});
    return;
  }
  Track(e->web().Get(url, timeouts_.get), std::move(callback));
}

void WebChannel::Track(engine::WebRequestPtr request, Callback callback) {
  ssPool.push_back({std::move(request), std::move(callback), {}});
}

void WebChannel::OnUpdate() {
  // One entry at a time, taken out before its callback runs: the callback may add requests
  // or clear the list, and neither may skip or repeat an entry.
  for (size_t i = 0; i < ssPool.size();) {
    SendStruct& entry = ssPool[i];
    if (entry.request != nullptr && !entry.request->isDone()) {
      ++i;
      continue;
    }
    SendStruct done = std::move(entry);
    ssPool.erase(ssPool.begin() + static_cast<std::ptrdiff_t>(i));
    if (!done.callback) continue;

    if (done.request == nullptr) {
      done.callback(done.startError, {});
    } else if (done.request->result() == engine::WebRequest::Result::Success) {
      const std::string& text = done.request->text();
      done.callback({}, std::vector<uint8_t>(text.begin(), text.end()));
    } else {
      std::string error = done.request->error();
      if (error.empty()) error = engine::WebRequestResultName(done.request->result());
      done.callback(error, {});
    }
  }
}

void WebChannel::Clear() {
  std::vector<SendStruct> dropped = std::move(ssPool);
  ssPool.clear();
  for (SendStruct& entry : dropped) {
    if (entry.request != nullptr) entry.request->Abort();
  }
}

}  // namespace OrvBasic::Common

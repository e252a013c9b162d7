// A data server on 127.0.0.1 for the message channel's tests. Like the real one it turns each
// request body back into plain bytes with the inverse of the client's send table, and scrambles
// its answers with the inverse of the client's receive table. Also the frame pump those tests use.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/web_requests.h"
#include "protocol/byte_maps.h"
#include "services/net/net_mgr.h"
#include "support/loopback_server.h"

namespace net_test {

inline std::string Substitute(std::string bytes, const OrvBasic::Common::ByteMap& table) {
  for (char& c : bytes) c = static_cast<char>(table[static_cast<uint8_t>(c)]);
  return bytes;
}

// A reply as the server builds it before scrambling: the message number, little-endian, then
// the payload.
inline std::string Reply(uint32_t number, std::string_view payload = {}) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((number >> shift) & 0xFF);
  bytes += payload;
  return bytes;
}

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
inline std::string Text(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

struct Received {
  uint32_t number = 0;  // from the address: base address + number
  std::string wire;     // the body as it travelled
  std::string body;     // the body unscrambled
};

struct Answer {
  int status = 200;
  std::string plain;  // the reply before scrambling
  bool hang = false;  // answer only when the server stops, so the client times out first
};

class FakeDataServer {
 public:
  using Script = std::function<Answer(const Received&)>;

  FakeDataServer() {
    server_.Post("/data/(\\d+)", [this](const test_support::LoopbackServer::Request& req,
                                        test_support::LoopbackServer::Response& res) {
      Received got;
      got.number = static_cast<uint32_t>(std::stoul(req.matches[1].str()));
      got.wire = req.body;
      got.body = Substitute(req.body, OrvBasic::Common::kSendByteMapInverse);
      Script script;
      {
        std::lock_guard lock(mutex_);
        received_.push_back(got);
        script = script_;
      }
      Answer answer = script ? script(got) : Answer{};
      if (answer.hang) server_.WaitForStop(std::chrono::seconds(20));
      res.status = answer.status;
      res.set_content(Substitute(answer.plain, OrvBasic::Common::kRecvByteMapInverse), "application/octet-stream");
    });
    started_ = server_.Start();
  }

  bool started() const { return started_; }
  // Requests go to baseUrl() followed by the message number.
  std::string baseUrl() const { return server_.url("/data/"); }

  // How the server answers from now on (by default: 200 with an empty body).
  void Answers(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
  }
  std::vector<Received> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  size_t receivedCount() const { return received().size(); }

 private:
  test_support::LoopbackServer server_;
  bool started_ = false;
  mutable std::mutex mutex_;
  std::vector<Received> received_;
  Script script_;
};

// Steps frames and pumps the channel, as the game does, until `done` holds; false when it still
// does not after ten seconds of wall-clock time.
inline bool PumpUntil(engine::Engine& engine, OrvBasic::Common::NetMgr& net, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.Step();
    net.OnUpdate();
    // Lets the server thread run; the outcome never depends on this pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace net_test

// The loopback test server and the refused port.
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace test_support {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(5);

std::string LoopbackUrl(int port, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace

LoopbackServer::LoopbackServer() {
  // Idle keep-alive connections hold a server worker, and Stop() joins the workers: a short
  // keep-alive bounds how long a client that outlives the server can delay the end of a test.
  server_.set_keep_alive_timeout(1);
  // httplib writes headers and body separately; with Nagle on, a reused connection waits out the
  // client's delayed ACK (about 40 ms) between the two.
  server_.set_tcp_nodelay(true);
}

LoopbackServer::~LoopbackServer() { Stop(); }

LoopbackServer& LoopbackServer::Get(const std::string& pattern, Handler handler) {
  if (thread_.joinable()) {
    std::fprintf(stderr, "LoopbackServer: route %s added after Start() was ignored\n", pattern.c_str());
    return *this;
  }
  server_.Get(pattern, std::move(handler));
  return *this;
}

LoopbackServer& LoopbackServer::Post(const std::string& pattern, Handler handler) {
  if (thread_.joinable()) {
    std::fprintf(stderr, "LoopbackServer: route %s added after Start() was ignored\n", pattern.c_str());
    return *this;
  }
  server_.Post(pattern, std::move(handler));
  return *this;
}

bool LoopbackServer::Start() {
  if (thread_.joinable()) return server_.is_running();
  // Bound here rather than in the constructor: httplib only releases a port it is listening on.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    port_ = 0;
    return false;
  }
  thread_ = std::thread([this] {
    server_.listen_after_bind();
    listenReturned_ = true;
  });
  auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (!server_.is_running() && !listenReturned_ && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return server_.is_running();
}

void LoopbackServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(stopMutex_);
    stopping_ = true;
  }
  stopSignal_.notify_all();
  if (!thread_.joinable()) return;
  // stop() only acts once listening has begun; until then there is nothing it can interrupt.
  while (!server_.is_running() && !listenReturned_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_.stop();
  thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const { return LoopbackUrl(port_, path); }

bool LoopbackServer::WaitForStop(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(stopMutex_);
  return stopSignal_.wait_for(lock, limit, [this] { return stopping_; });
}

RefusedPort::RefusedPort() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(socket_);
    socket_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
}

RefusedPort::~RefusedPort() {
  if (socket_ >= 0) ::close(socket_);
}

std::string RefusedPort::url(const std::string& path) const { return LoopbackUrl(port_, path); }

}  // namespace test_support

// A real HTTP server on 127.0.0.1 for tests that talk to the network: register routes, Start(),
// point the client at url(path). It stops and joins when destroyed.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

class LoopbackServer {
 public:
  using Request = httplib::Request;
  using Response = httplib::Response;
  using Handler = httplib::Server::Handler;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Routes go in before Start(): httplib's route tables are not safe to change while it serves.
  // A pattern is a regular expression over the path ("/items/(\\d+)"; req.matches[1] is the id).
  LoopbackServer& Get(const std::string& pattern, Handler handler);
  LoopbackServer& Post(const std::string& pattern, Handler handler);

  // Binds a free port and serves on a background thread. Returns once connections are accepted;
  // false when binding failed or the server did not come up within a few seconds.
  bool Start();
  // Wakes handlers in WaitForStop, stops the server and joins its thread. Safe to call twice.
  void Stop();

  int port() const { return port_; }
  // "http://127.0.0.1:<port><path>"; path starts with '/'.
  std::string url(const std::string& path) const;

  // For deliberately slow handlers: blocks up to `limit`, returning early (true) once Stop()
  // begins, so a slow route never holds up the end of a test.
  bool WaitForStop(std::chrono::milliseconds limit);

  // For settings this class does not wrap; change them before Start().
  httplib::Server& server() { return server_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> listenReturned_{false};
  int port_ = 0;

  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
};

// A loopback port that is bound but never listens, so a connection to it is refused at once.
// The port stays held while this object lives, so nothing else can take it meanwhile.
class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace test_support

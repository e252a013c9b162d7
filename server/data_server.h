// DataServer: the HTTP side of the data server. It answers POST <base path><message number> with
// the leaderboard service, on a pool of request threads; every other request is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace skyhull_server {

struct DataServerOptions {
  std::string host = "127.0.0.1";
  int port = 8095;  // 0: any free port (see port())
  std::string basePath = "/GameStatic.asmx/GameStaticData";
  std::string redisHost = "127.0.0.1";
  int redisPort = 6379;
  int threads = 16;
  std::set<int32_t> kinds = {19};
  bool logRequests = false;  // one line per refused request on stderr
};

class DataServer {
 public:
  explicit DataServer(DataServerOptions options);
  ~DataServer();  // stops first
  DataServer(const DataServer&) = delete;
  DataServer& operator=(const DataServer&) = delete;

  // A base path is "/" followed by letters, digits and . _ - / (it is matched literally).
  static bool ValidBasePath(const std::string& path);

  // Binds the port; false (with the reason on stderr) when it cannot.
  bool Bind();
  // Serves until Stop(); Bind() first.
  void Serve();
  // Bind() and Serve() on a thread of its own.
  bool Start();
  // Safe from any thread; returns once serving has ended.
  void Stop();

  int port() const;
  // "http://host:port" + base path: the address to give the game.
  std::string baseUrl() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace skyhull_server

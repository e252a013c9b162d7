// skyhull-server: the game's data server (leaderboards) on Redis. Prints its address once it
// listens, and stops cleanly on SIGINT or SIGTERM.
#include <CLI/CLI.hpp>
#include <signal.h>

#include <cstdio>
#include <thread>

#include "data_server.h"

int main(int argc, char** argv) {
  skyhull_server::DataServerOptions options;
  CLI::App app{"skyhull-server: the leaderboard data server of Skyhull (Redis behind it)"};
  app.add_option("--host", options.host, "Address to listen on")->capture_default_str();
  app.add_option("--port", options.port, "Port to listen on (0: any free port)")->capture_default_str();
  app.add_option("--base-path", options.basePath, "Path the message numbers are appended to")->capture_default_str();
  app.add_option("--redis-host", options.redisHost, "Redis address")->capture_default_str();
  app.add_option("--redis-port", options.redisPort, "Redis port")->capture_default_str();
  app.add_option("--threads", options.threads, "Request threads")->capture_default_str();
  app.add_option("--kind", options.kinds, "Game kind numbers served")->capture_default_str();
  app.add_flag("--log-refused", options.logRequests, "Log every refused request on stderr");
  CLI11_PARSE(app, argc, argv);

  // The signals are taken by one thread with sigwait; every other thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  skyhull_server::DataServer server(options);
  if (!server.Bind()) return 1;
  std::printf("skyhull-server listening on %s (redis %s:%d)\n", server.baseUrl().c_str(), options.redisHost.c_str(),
              options.redisPort);
  std::fflush(stdout);

  std::thread waiter([&server, stopSignals] {
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
  });
  server.Serve();
  // Serving ended without a signal (the socket failed): wake the waiter so it can be joined.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return 0;
}

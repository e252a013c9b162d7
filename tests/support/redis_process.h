// RedisProcess: a private redis-server for a test, on a free loopback port, keeping nothing on
// disk. Start() returns once Redis says it accepts connections (read from its own output, no
// waiting on a clock); Stop() ends it. Tests skip when redis-server is not installed.
#pragma once

#include <string>
#include <sys/types.h>

namespace test_support {

class RedisProcess {
 public:
  RedisProcess() = default;
  ~RedisProcess() { Stop(); }
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  // Whether redis-server can be found on PATH.
  static bool Installed();
  // A loopback port nothing listens on at the moment of asking.
  static int FreePort();

  // Starts on `port` (0: a free one); false when it did not come up.
  bool Start(int port = 0);
  // Ends the process (SIGKILL: as abrupt as an outage) and waits for it.
  void Stop();
  bool running() const { return pid_ > 0; }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace test_support

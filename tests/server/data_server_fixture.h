// A private Redis and the data server in front of it on loopback ports, for the server's tests
// and the game's end-to-end tests; skips when redis-server is not installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data_server.h"
#include "protocol/byte_maps.h"
#include "redis_pool.h"
#include "support/redis_process.h"

namespace server_test {

inline std::string Substitute(std::string_view bytes, const OrvBasic::Common::ByteMap& table) {
  std::string out(bytes.size(), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<char>(table[static_cast<uint8_t>(bytes[i])]);
  return out;
}
// A body as the client sends it.
inline std::string Scrambled(std::string_view plain) { return Substitute(plain, OrvBasic::Common::kSendByteMap); }
// A reply as the client reads it.
inline std::string Unscrambled(std::string_view wire) { return Substitute(wire, OrvBasic::Common::kRecvByteMap); }

inline std::string MachineOf(int n) {
  std::string id = std::to_string(n);
  return std::string(32 - id.size(), 'a') + id;
}

class DataServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::RedisProcess::Installed()) {
      GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
    }
    ASSERT_TRUE(redis.Start());
    redisPool = std::make_unique<skyhull_server::RedisPool>("127.0.0.1", redis.port());
    StartServer(0);
  }

  // (Re)starts the data server; port 0 picks a free one.
  void StartServer(int port) {
    server.reset();
    skyhull_server::DataServerOptions options;
    options.port = port;
    options.redisPort = redis.port();
    options.threads = 4;
    server = std::make_unique<skyhull_server::DataServer>(options);
    ASSERT_TRUE(server->Start());
  }

  // One Redis command, straight to the store.
  std::optional<skyhull_server::RedisValue> Redis(const skyhull_server::RedisCommand& command) {
    auto replies = redisPool->Pipeline({command});
    if (!replies) return std::nullopt;
    return replies->front();
  }

  test_support::RedisProcess redis;  // first: the server's connections end before Redis does
  std::unique_ptr<skyhull_server::RedisPool> redisPool;
  std::unique_ptr<skyhull_server::DataServer> server;
};

}  // namespace server_test

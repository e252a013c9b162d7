// RedisPool: connections to one Redis server, shared by the request threads. Every command is an
// argument vector (redisCommandArgv), so no text a client sent is ever parsed as a command. A
// connection that fails is dropped and a fresh one is made for the next caller, so the server
// rides out a Redis restart.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace skyhull_server {

// One reply, copied out of hiredis.
struct RedisValue {
  enum class Type { Nil, Integer, String, Status, Array, Error };
  Type type = Type::Nil;
  long long integer = 0;
  std::string text;  // String, Status and Error
  std::vector<RedisValue> elements;

  bool isNil() const { return type == Type::Nil; }
  bool isError() const { return type == Type::Error; }
};

using RedisCommand = std::vector<std::string>;

class RedisPool {
 public:
  RedisPool(std::string host, int port, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
  ~RedisPool();
  RedisPool(const RedisPool&) = delete;
  RedisPool& operator=(const RedisPool&) = delete;

  // Sends the commands in one round trip and answers their replies in order; none when Redis
  // cannot be reached or the connection broke (the connection is then dropped). A command that
  // Redis refuses answers an Error value, not none.
  std::optional<std::vector<RedisValue>> Pipeline(const std::vector<RedisCommand>& commands);

  const std::string& host() const { return host_; }
  int port() const { return port_; }

 private:
  struct ContextFree {
    void operator()(redisContext* c) const;
  };
  using Context = std::unique_ptr<redisContext, ContextFree>;

  // An idle connection (`*reused` set) or a new one; only a new one when `reused` is null.
  Context Acquire(bool* reused);
  std::optional<std::vector<RedisValue>> Run(redisContext& context, const std::vector<RedisCommand>& commands);
  void Release(Context context);

  std::string host_;
  int port_;
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  std::vector<Context> idle_;
};

}  // namespace skyhull_server

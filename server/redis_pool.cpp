// Connections to Redis through hiredis: argument vectors, pipelined, with time-outs.
#include "redis_pool.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include <cstdio>

namespace skyhull_server {

namespace {

// Idle connections kept for reuse; more callers at once simply open more, closed on return.
constexpr size_t kMaxIdle = 64;

// Text is copied by length, so zero bytes inside it survive, and arrays are copied recursively.
// The result owns all its data, which lets Run free the hiredis reply at once.
RedisValue Copy(const redisReply& reply) {
  RedisValue value;
  switch (reply.type) {
    case REDIS_REPLY_INTEGER:
      value.type = RedisValue::Type::Integer;
      value.integer = reply.integer;
      break;
    case REDIS_REPLY_STRING:
      value.type = RedisValue::Type::String;
      value.text.assign(reply.str, reply.len);
      break;
    case REDIS_REPLY_STATUS:
      value.type = RedisValue::Type::Status;
      value.text.assign(reply.str, reply.len);
      break;
    case REDIS_REPLY_ERROR:
      value.type = RedisValue::Type::Error;
      value.text.assign(reply.str, reply.len);
      break;
    case REDIS_REPLY_ARRAY:
      value.type = RedisValue::Type::Array;
      value.elements.reserve(reply.elements);
      for (size_t i = 0; i < reply.elements; ++i) value.elements.push_back(Copy(*reply.element[i]));
      break;
    default:
      value.type = RedisValue::Type::Nil;
      break;
  }
  return value;
}

// Splits into whole seconds and the rest in microseconds: 2500 ms becomes 2 s and 500000 us.
timeval ToTimeval(std::chrono::milliseconds ms) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
  return tv;
}

}  // namespace

void RedisPool::ContextFree::operator()(redisContext* c) const {
  if (c != nullptr) redisFree(c);
}

RedisPool::RedisPool(std::string host, int port, std::chrono::milliseconds timeout)
    : host_(std::move(host)), port_(port), timeout_(timeout) {}

RedisPool::~RedisPool() = default;

RedisPool::Context RedisPool::Acquire(bool* reused) {
  if (reused != nullptr) *reused = false;
  // Without `reused` the caller wants a fresh connection.
  if (reused != nullptr) {
    // The lock covers only the idle list. It is released before connecting below, so a slow
    // connect does not hold up other callers.
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      *reused = true;
      Context context = std::move(idle_.back());
      idle_.pop_back();
      return context;
    }
  }
  Context context(redisConnectWithTimeout(host_.c_str(), port_, ToTimeval(timeout_)));
  // hiredis reports a failed connect through err on a non-null context; returning here frees that
  // context through its deleter.
  if (!context || context->err != 0) return nullptr;
  // The connect time-out covers only connecting; this one bounds each later read and write.
  if (redisSetTimeout(context.get(), ToTimeval(timeout_)) != REDIS_OK) return nullptr;
  return context;
}

void RedisPool::Release(Context context) {
  std::lock_guard lock(mutex_);
  if (idle_.size() < kMaxIdle) idle_.push_back(std::move(context));
}

std::optional<std::vector<RedisValue>> RedisPool::Pipeline(const std::vector<RedisCommand>& commands) {
  bool reused = false;
  Context context = Acquire(&reused);
  if (!context) return std::nullopt;
  std::optional<std::vector<RedisValue>> replies = Run(*context, commands);
  // An idle connection may have died with a Redis restart: one more try on a fresh one.
  if (!replies && reused) {
    // Null skips the idle list, whose other connections may have died in the same restart. The
    // whole batch is sent again, so a command whose reply was lost may run twice. ZADD GT and HSET
    // tolerate that; a command that adds to a value would count double.
    context = Acquire(nullptr);
    if (!context) return std::nullopt;
    replies = Run(*context, commands);
  }
  // Only a connection whose replies were all read goes back. With replies still pending, the next
  // caller would receive them as its own.
  if (replies) Release(std::move(context));
  return replies;
}

std::optional<std::vector<RedisValue>> RedisPool::Run(redisContext& context, const std::vector<RedisCommand>& commands) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const RedisCommand& command : commands) {
    argv.clear();
    lengths.clear();
    for (const std::string& arg : command) {
      argv.push_back(arg.data());
      lengths.push_back(arg.size());
    }
    // This formats the command into the context's output buffer without sending it, so argv and
    // lengths can be reused for the next command.
    if (redisAppendCommandArgv(&context, static_cast<int>(argv.size()), argv.data(), lengths.data()) !=
        REDIS_OK) {
      return std::nullopt;
    }
  }
  std::vector<RedisValue> replies;
  replies.reserve(commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    // The first call flushes the buffered commands and waits; later ones take the following
    // replies in command order. A failure midway discards the replies already collected.
    if (redisGetReply(&context, &raw) != REDIS_OK || raw == nullptr) return std::nullopt;
    auto* reply = static_cast<redisReply*>(raw);
    replies.push_back(Copy(*reply));
    freeReplyObject(reply);
  }
  return replies;
}

}  // namespace skyhull_server

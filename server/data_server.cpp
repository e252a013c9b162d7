// The HTTP front of the data server over cpp-httplib.
#include "data_server.h"

#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <regex>
#include <thread>

#include "rank_service.h"

namespace skyhull_server {

// Turns HTTP POSTs into calls on the rank service and runs the life of the listening socket. The
// constructor sets the limits and the one route; Bind takes the port, Serve runs the accept loop
// on the calling thread, and Start does both with a thread of its own. A request's number comes
// from its path and goes with the body to the service, whose status and bytes go back. Members are
// declared in the order they depend on each other, so the service is destroyed before its store,
// and the store before its Redis pool.
struct DataServer::Impl {
  // The other members read options, not o, which has been moved from by then; this relies on
  // options being declared first.
  explicit Impl(DataServerOptions o)
      : options(std::move(o)), redis(options.redisHost, options.redisPort), store(redis), service(store, options.kinds) {}

  DataServerOptions options;
  RedisPool redis;
  RankStore store;
  RankService service;
  httplib::Server http;
  int port = 0;
  bool bound = false;
  std::atomic<bool> serving{false};     // Serve() was entered
  std::atomic<bool> serveEnded{false};  // and has returned
  std::thread thread;
};

namespace {

// Of the characters ValidBasePath allows, only the dot is special in a regular expression here:
// "/a.b" becomes "/a\.b" and no longer matches "/axb".
std::string RegexEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '.') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

bool DataServer::ValidBasePath(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  for (char c : path) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-' || c == '/';
    if (!ok) return false;
  }
  return true;
}

DataServer::DataServer(DataServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  Impl& d = *impl_;
  const int threads = std::max(1, d.options.threads);
  // The library calls this later, when serving begins, so the count is captured by value.
  d.http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  d.http.set_tcp_nodelay(true);
  d.http.set_payload_max_length(RankService::kMaxBodyBytes);
  d.http.set_read_timeout(5, 0);
  d.http.set_write_timeout(5, 0);
  // Short: stopping waits for the connections kept open.
  d.http.set_keep_alive_timeout(2);
  d.http.set_keep_alive_max_count(1000);
  // Up to ten digits: a message number is an unsigned 32-bit value.
  const std::string pattern = RegexEscape(d.options.basePath) + "([0-9]{1,10})";
  d.http.Post(pattern, [&d](const httplib::Request& req, httplib::Response& res) {
    // Ten digits reach 9999999999, past the 32-bit limit of 4294967295, so the number is compared
    // in 64 bits before it is narrowed.
    uint64_t number = std::stoull(req.matches[1].str());
    ServiceReply reply = number > UINT32_MAX ? ServiceReply{404, {}, "unknown message number"}
                                             : d.service.Handle(static_cast<uint32_t>(number), req.body);
    res.status = reply.status;
    if (!reply.body.empty()) res.set_content(reply.body, "application/octet-stream");
    if (d.options.logRequests && !reply.problem.empty()) {
      std::fprintf(stderr, "skyhull-server: %d %s: %s\n", reply.status, req.path.c_str(), reply.problem.c_str());
    }
  });
  d.http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
  });
}

DataServer::~DataServer() { Stop(); }

bool DataServer::Bind() {
  Impl& d = *impl_;
  if (!ValidBasePath(d.options.basePath)) {
    std::fprintf(stderr, "skyhull-server: base path \"%s\" must be / and letters, digits, . _ - /\n",
                 d.options.basePath.c_str());
    return false;
  }
  if (d.options.port == 0) {
    d.port = d.http.bind_to_any_port(d.options.host);
    // The library returns a negative number on failure, hence the test for a positive port.
    d.bound = d.port > 0;
  } else {
    d.bound = d.http.bind_to_port(d.options.host, d.options.port);
    d.port = d.bound ? d.options.port : 0;
  }
  if (!d.bound) std::fprintf(stderr, "skyhull-server: cannot listen on %s:%d\n", d.options.host.c_str(), d.options.port);
  return d.bound;
}

void DataServer::Serve() {
  Impl& d = *impl_;
  if (!d.bound) return;
  d.serving = true;
  d.http.listen_after_bind();
  // Lets Stop() end its wait when the loop finished by itself, since is_running() is false again
  // by then.
  d.serveEnded = true;
}

bool DataServer::Start() {
  if (!Bind()) return false;
  // Binding was done on the caller's thread, so a failure is returned and port() is already set
  // here.
  impl_->thread = std::thread([this] { Serve(); });
  return true;
}

void DataServer::Stop() {
  Impl& d = *impl_;
  // The library ignores a stop that comes before its accept loop runs, which would then run
  // for ever: once serving has begun, wait for the loop.
  if (d.thread.joinable() || d.serving) {
    while (!d.serving || (!d.http.is_running() && !d.serveEnded)) std::this_thread::yield();
  }
  d.http.stop();
  if (d.thread.joinable()) d.thread.join();
}

int DataServer::port() const { return impl_->port; }

std::string DataServer::baseUrl() const {
  return "http://" + impl_->options.host + ":" + std::to_string(impl_->port) + impl_->options.basePath;
}

}  // namespace skyhull_server

// Web requests against a real server on 127.0.0.1, driven only by Poll() as the engine does.
#include "engine/net/web_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_server.h"

namespace engine {
namespace {

using test_support::LoopbackServer;
using test_support::RefusedPort;
using Result = WebRequest::Result;

// Longer than the 5 s many requests here are given, so a stuck one ends with its own timeout
// result before the wait gives up.
constexpr auto kGiveUpAfter = std::chrono::seconds(10);

// Polls once per simulated frame until `done` holds; false if it still does not after 10 s.
bool PollUntil(WebRequests& web, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
  // The condition is tested before the first Poll(), so one that already holds returns true
  // without polling. The deadline is looked at between polls and cannot interrupt a Poll() that
  // blocks.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool PollUntilDone(WebRequests& web, const WebRequest& request) {
  return PollUntil(web, [&] { return request.isDone(); });
}

// Answers after a long wait, or as soon as the server stops.
void AddSlowRoute(LoopbackServer& server, std::atomic<bool>* arrived = nullptr) {
  // The handler runs on a server thread, which is why `arrived` is atomic. The wait ends after 2 s
  // at most, so a test that leaves early does not hold up the server's shutdown for long.
  server.Get("/slow", [&server, arrived](const LoopbackServer::Request&, LoopbackServer::Response& res) {
    if (arrived) *arrived = true;
    server.WaitForStop(std::chrono::seconds(2));
    res.set_content("late", "text/plain");
  });
}

TEST(WebRequests, GetReturnsBodyAndStatus) {
  LoopbackServer server;
  server.Get("/hello", [](const auto&, auto& res) { res.set_content("hello, sky", "text/plain"); });
  ASSERT_TRUE(server.Start());
  WebRequests web;

  WebRequestPtr request = web.Get(server.url("/hello"), 5.0f);
  EXPECT_EQ(request->method(), "GET");
  // A request counts as active from the moment Get() returns, before any Poll().
  EXPECT_EQ(web.activeCount(), 1u);
  ASSERT_TRUE(PollUntilDone(web, *request));

  EXPECT_EQ(request->result(), Result::Success) << request->error();
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello, sky");
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->progress(), 1.0);
  EXPECT_EQ(web.activeCount(), 0u);
}

TEST(WebRequests, PostSendsRawBodyContentTypeAndHeaders) {
  LoopbackServer server;
  server.Post("/echo", [](const auto& req, auto& res) {
    // The marker keeps a missing header apart from one that was sent empty.
    std::string type = req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "(none)";
    res.set_content(type + "|" + req.get_header_value("X-Round") + "|" + req.body, "text/plain");
  });
  ASSERT_TRUE(server.Start());
  WebRequests web;

  // The length is given because the body holds a zero byte: 11 characters of JSON, 2 for the line
  // break, the zero and 4 for "tail" make 18. Built as a plain C string it would stop after 13.
  const std::string body("{\"gold\":12}\r\n\0tail", 18);
  struct Case {
    std::string contentType;
    std::string seenType;
  };
  // An empty content type has to send no such header at all, rather than some default type.
  for (const Case& c : {Case{"application/json", "application/json"}, Case{"", "(none)"}}) {
    WebRequestPtr request = web.Post(server.url("/echo"), body, c.contentType, 5.0f, {"X-Round: 7"});
    ASSERT_TRUE(PollUntilDone(web, *request));
    EXPECT_EQ(request->method(), "POST");
    EXPECT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(request->text(), c.seenType + "|7|" + body);
  }
}

// A reply with an error status did arrive, so its code and body stay readable; that sets it apart
// from a ConnectionError, which has no usable reply.
TEST(WebRequests, ErrorStatusIsProtocolErrorWithReadableBody) {
  LoopbackServer server;
  server.Get("/status/(\\d+)", [](const auto& req, auto& res) {
    res.status = std::stoi(req.matches[1].str());
    res.set_content("status body", "text/plain");
  });
  ASSERT_TRUE(server.Start());
  WebRequests web;

  for (int status : {404, 500}) {
    WebRequestPtr request = web.Get(server.url("/status/" + std::to_string(status)), 5.0f);
    ASSERT_TRUE(PollUntilDone(web, *request));
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_EQ(request->responseCode(), status);
    EXPECT_EQ(request->error(), "HTTP " + std::to_string(status));
    EXPECT_EQ(request->text(), "status body");
  }
}

TEST(WebRequests, FollowsRedirects) {
  LoopbackServer server;
  server.Get("/old", [](const auto&, auto& res) { res.set_redirect("/new"); });
  server.Get("/new", [](const auto&, auto& res) { res.set_content("moved here", "text/plain"); });
  ASSERT_TRUE(server.Start());
  WebRequests web;

  WebRequestPtr request = web.Get(server.url("/old"), 5.0f);
  ASSERT_TRUE(PollUntilDone(web, *request));
  EXPECT_EQ(request->result(), Result::Success) << request->error();
  // The caller sees the status of the last reply, not that of the redirect on the way.
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "moved here");
}

TEST(WebRequests, SlowServerTimesOut) {
  LoopbackServer server;
  AddSlowRoute(server);
  ASSERT_TRUE(server.Start());
  WebRequests web;

  // The limit of 0.3 s runs out well before the route's 2 s wait, so the timeout has to come from
  // the client. The error text repeats the limit that was passed in.
  WebRequestPtr request = web.Get(server.url("/slow"), 0.3f);
  ASSERT_TRUE(PollUntilDone(web, *request));
  EXPECT_EQ(request->result(), Result::Timeout);
  EXPECT_EQ(request->error(), "timed out after 0.3 s");
}

TEST(WebRequests, PollReturnsWhileServerIsSlow) {
  LoopbackServer server;
  std::atomic<bool> arrived{false};
  AddSlowRoute(server, &arrived);
  ASSERT_TRUE(server.Start());
  WebRequests web;

  WebRequestPtr request = web.Get(server.url("/slow"), 5.0f);
  // The server holds the request for seconds; every Poll() meanwhile comes back with it pending.
  ASSERT_TRUE(PollUntil(web, [&] { return arrived.load(); }));
  // The server is known to have the request by now, so this Poll() meets one that is waiting for
  // its reply, not one still connecting.
  web.Poll();
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), Result::InProgress);
  EXPECT_EQ(web.activeCount(), 1u);
}

TEST(WebRequests, RefusedConnectionIsConnectionError) {
  RefusedPort closed;
  ASSERT_GT(closed.port(), 0);
  WebRequests web;

  WebRequestPtr request = web.Get(closed.url("/anything"), 5.0f);
  ASSERT_TRUE(PollUntilDone(web, *request));
  EXPECT_EQ(request->result(), Result::ConnectionError);
  // No HTTP reply was received, so there is no status to report and the code stays 0.
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_FALSE(request->error().empty());
}

TEST(WebRequests, UnusableUrlsFailOnNextPoll) {
  WebRequests web;
  // These cover an empty string, text without a scheme, a missing host, two schemes that are not
  // HTTP, and a zero byte inside the URL. The last needs its length: 17 characters up to the
  // slash, the zero and the x make 19.
  const std::vector<std::string> urls = {"",          "not a url",          "http://", "ftp://127.0.0.1/file",
                                        "file:///etc/passwd", std::string("http://127.0.0.1/\0x", 19)};
  for (const std::string& url : urls) {
    int calls = 0;
    WebRequestPtr request = web.Get(url, 5.0f, {}, [&](WebRequest&) { ++calls; });
    // Even a URL that can never work is not failed inside Get(). The caller has its pointer first,
    // and the callback runs from Poll() as it does for other requests.
    EXPECT_FALSE(request->isDone()) << url;
    web.Poll();
    EXPECT_EQ(request->result(), Result::ConnectionError) << url;
    EXPECT_FALSE(request->error().empty()) << url;
    EXPECT_EQ(calls, 1) << url;
  }
  EXPECT_EQ(web.activeCount(), 0u);
}

TEST(WebRequests, OnDoneRunsOnceFromPoll) {
  LoopbackServer server;
  server.Get("/hello", [](const auto&, auto& res) { res.set_content("hi", "text/plain"); });
  ASSERT_TRUE(server.Start());
  WebRequests web;

  int calls = 0;
  std::string seenText;
  // The body must already be in place when the callback runs, so the text is read inside it and
  // not afterwards.
  WebRequestPtr request = web.Get(server.url("/hello"), 5.0f, {}, [&](WebRequest& done) {
    ++calls;
    seenText = done.text();
  });
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(PollUntil(web, [&] { return calls > 0; }));
  // Further polls after completion must not deliver the callback again.
  for (int i = 0; i < 5; ++i) web.Poll();

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenText, "hi");
  EXPECT_TRUE(request->isDone());
}

TEST(WebRequests, OnDoneMayStartAnotherRequest) {
  LoopbackServer server;
  server.Get("/hello", [](const auto&, auto& res) { res.set_content("hi", "text/plain"); });
  ASSERT_TRUE(server.Start());
  WebRequests web;

  WebRequestPtr second;
  // The callback calls Get() while Poll() is still running, so the manager's set of requests has
  // to allow growth at that point. The first request's pointer is dropped here, so the manager
  // itself must keep it alive until it is done.
  web.Get(server.url("/hello"), 5.0f, {}, [&](WebRequest&) { second = web.Get(server.url("/hello"), 5.0f); });
  // `second` is null until the first callback has run, hence the test before it is used.
  ASSERT_TRUE(PollUntil(web, [&] { return second && second->isDone(); }));
  EXPECT_EQ(second->result(), Result::Success) << second->error();
}

TEST(WebRequests, AbortEndsRequestAtOnceWithoutCallback) {
  LoopbackServer server;
  AddSlowRoute(server);
  ASSERT_TRUE(server.Start());
  WebRequests web;

  bool called = false;
  WebRequestPtr request = web.Get(server.url("/slow"), 5.0f, {}, [&](WebRequest&) { called = true; });
  web.Poll();
  // Abort() takes effect at once: the result and the active count are checked before the next
  // Poll(), and that Poll() must not bring the callback after all.
  request->Abort();
  EXPECT_EQ(request->result(), Result::Aborted);
  EXPECT_EQ(web.activeCount(), 0u);
  web.Poll();
  EXPECT_FALSE(called);
}

TEST(WebRequests, DestroyingManagerAbortsRequestsInFlight) {
  LoopbackServer server;
  std::atomic<bool> arrived{false};
  AddSlowRoute(server, &arrived);
  ASSERT_TRUE(server.Start());
  // Held by pointer so the test can destroy the manager at a chosen moment, with a request still
  // open at the server.
  auto web = std::make_unique<WebRequests>();

  bool called = false;
  WebRequestPtr request = web->Get(server.url("/slow"), 5.0f, {}, [&](WebRequest&) { called = true; });
  // Its empty URL fails on a Poll(), so it may have finished before the manager goes; that is why
  // only isDone() is checked for it.
  WebRequestPtr unsent = web->Get("", 5.0f);
  ASSERT_TRUE(PollUntil(*web, [&] { return arrived.load(); }));
  web.reset();

  // The request outlives its manager: the caller's pointer still gives a final result, and no
  // callback runs during the destruction.
  EXPECT_EQ(request->result(), Result::Aborted);
  EXPECT_EQ(request->error(), "aborted");
  EXPECT_TRUE(unsent->isDone());
  EXPECT_FALSE(called);
}

TEST(WebRequests, SeveralRequestsAtOnceAllComplete) {
  LoopbackServer server;
  server.Get("/item/(\\d+)", [](const auto& req, auto& res) { res.set_content("item " + req.matches[1].str(), "text/plain"); });
  ASSERT_TRUE(server.Start());
  WebRequests web;

  std::vector<WebRequestPtr> requests;
  for (int i = 0; i < 6; ++i) requests.push_back(web.Get(server.url("/item/" + std::to_string(i)), 5.0f));
  // All six are under way together before the first Poll(). The numbered bodies below show that
  // each reply reached its own request.
  EXPECT_EQ(web.activeCount(), requests.size());
  ASSERT_TRUE(PollUntil(web, [&] { return web.activeCount() == 0; }));

  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i]->result(), Result::Success) << requests[i]->error();
    EXPECT_EQ(requests[i]->text(), "item " + std::to_string(i));
  }
}

TEST(WebRequests, HeaderWithLineBreakIsDropped) {
  LoopbackServer server;
  server.Get("/headers", [](const auto& req, auto& res) {
    res.set_content(req.get_header_value("X-Kept") + "|" + req.get_header_value("X-Injected"), "text/plain");
  });
  ASSERT_TRUE(server.Start());
  WebRequests web;

  // Sent as it stands, the second entry would reach the server as two headers and the reply would
  // read "yes|2". A header that is absent reads as an empty string there, so "yes|" shows it did
  // not get through.
  WebRequestPtr request = web.Get(server.url("/headers"), 5.0f, {"X-Kept: yes", "X-Bad: 1\r\nX-Injected: 2"});
  ASSERT_TRUE(PollUntilDone(web, *request));
  EXPECT_EQ(request->text(), "yes|");
}

// A body of `size` bytes of 'x', sent in 64 KiB pieces so the server never holds it whole.
void AddSizedRoute(LoopbackServer& server) {
  server.Get("/bytes/(\\d+)", [](const LoopbackServer::Request& req, LoopbackServer::Response& res) {
    const size_t size = std::stoull(req.matches[1].str());
    res.set_content_provider(size, "application/octet-stream", [](size_t offset, size_t length, httplib::DataSink& sink) {
      static const std::string piece(64 << 10, 'x');
      // The provider is called again with a new offset until all `size` bytes are out. Taking the
      // smaller of the two lengths keeps the last piece from running past the announced size.
      sink.write(piece.data(), std::min(length, piece.size()));
      return true;
    });
  });
}

TEST(WebRequests, AReplyPastTheDefaultCapOf64MiBFailsAndOneAtItArrives) {
  LoopbackServer server;
  AddSizedRoute(server);
  ASSERT_TRUE(server.Start());
  WebRequests web;
  const size_t cap = size_t{64} << 20;

  // One byte over the cap, 67108865 against 67108864. The same route at exactly the cap has to
  // succeed, so the limit is inclusive.
  WebRequestPtr tooLarge = web.Get(server.url("/bytes/" + std::to_string(cap + 1)), 30.0f);
  ASSERT_TRUE(PollUntil(web, [&] { return tooLarge->isDone(); }));
  EXPECT_EQ(tooLarge->result(), Result::ConnectionError);
  EXPECT_EQ(tooLarge->error(), "response larger than 64 MiB");
  // A reply that was cut off must give its bytes back, or it would go on using up the total
  // allowed for later ones.
  EXPECT_EQ(web.inFlightBytes(), 0u);

  WebRequestPtr atCap = web.Get(server.url("/bytes/" + std::to_string(cap)), 30.0f);
  ASSERT_TRUE(PollUntil(web, [&] { return atCap->isDone(); }));
  EXPECT_EQ(atCap->result(), Result::Success) << atCap->error();
  EXPECT_EQ(atCap->text().size(), cap);
}

TEST(WebRequests, ASetPerReplyCapEndsOnlyTheReplyPastIt) {
  LoopbackServer server;
  AddSizedRoute(server);
  ASSERT_TRUE(server.Start());
  WebRequests web;
  // The arguments are the cap for one reply and the cap for all replies in flight. The two replies
  // come to 2001 bytes at most, far below 1 MiB, so only the first cap can act here.
  web.SetResponseLimits(1000, 1 << 20);

  WebRequestPtr over = web.Get(server.url("/bytes/1001"), 5.0f);
  WebRequestPtr at = web.Get(server.url("/bytes/1000"), 5.0f);
  ASSERT_TRUE(PollUntil(web, [&] { return web.activeCount() == 0; }));
  EXPECT_EQ(over->result(), Result::ConnectionError);
  EXPECT_EQ(over->error(), "response larger than 1000 bytes");
  EXPECT_EQ(at->result(), Result::Success) << at->error();
  EXPECT_EQ(at->text(), std::string(1000, 'x'));
}

TEST(WebRequests, RepliesInFlightTogetherStayUnderTheTotalCap) {
  // /held sends 1 MiB, then holds its last byte until the test lets it go.
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  LoopbackServer server;
  AddSizedRoute(server);
  constexpr size_t kHeld = size_t{1} << 20;
  server.Get("/held", [&](const LoopbackServer::Request&, LoopbackServer::Response& res) {
    // One byte more than is sent at first is announced, so the client cannot finish and its 1 MiB
    // stays counted as in flight.
    res.set_content_provider(kHeld + 1, "application/octet-stream", [&](size_t offset, size_t length, httplib::DataSink& sink) {
      if (offset == kHeld) {
        std::unique_lock lock(mutex);
        // The time limit lets the handler finish even if the test fails before releasing it. The
        // predicate covers a release that comes before the wait starts, as well as a spurious
        // wake.
        released.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
        sink.write("y", 1);
        return true;
      }
      static const std::string piece(64 << 10, 'x');
      // `length - 1` keeps the last byte back, so the offset lands exactly on kHeld after 16
      // pieces of 64 KiB, which is what the check above compares with.
      sink.write(piece.data(), std::min({length - 1, piece.size(), kHeld - offset}));
      return true;
    });
  });
  ASSERT_TRUE(server.Start());
  WebRequests web;
  // One reply may hold 2 MiB, so the held one is never stopped by its own size. Together they may
  // hold 1048576 + 524288 = 1572864 bytes, the number in the error text below.
  web.SetResponseLimits(2 * kHeld, kHeld + kHeld / 2);

  WebRequestPtr held = web.Get(server.url("/held"), 20.0f);
  // Waiting for the exact count makes sure the held reply has its full 1 MiB before the second one
  // starts; otherwise the second might still fit.
  ASSERT_TRUE(PollUntil(web, [&] { return web.inFlightBytes() == kHeld; }));
  // A second reply of 1 MiB would take the two past 1.5 MiB: it ends, the held one goes on.
  WebRequestPtr second = web.Get(server.url("/bytes/" + std::to_string(kHeld)), 5.0f);
  ASSERT_TRUE(PollUntil(web, [&] { return second->isDone(); }));
  EXPECT_EQ(second->result(), Result::ConnectionError);
  EXPECT_EQ(second->error(), "responses in flight would hold more than 1572864 bytes together");
  EXPECT_FALSE(held->isDone());
  // Only the failed reply's bytes were given back; the held one's are still counted.
  EXPECT_EQ(web.inFlightBytes(), kHeld);

  {
    // The flag is set under the mutex so the handler cannot miss it between testing the predicate
    // and going to sleep.
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  ASSERT_TRUE(PollUntil(web, [&] { return held->isDone(); }));
  EXPECT_EQ(held->result(), Result::Success) << held->error();
  EXPECT_EQ(held->text().size(), kHeld + 1);
  // A completed body belongs to its request: the next reply has the whole cap again.
  EXPECT_EQ(web.inFlightBytes(), 0u);
  // `held` still has its body of just over 1 MiB. If that were still counted, this reply would
  // take the sum past 1.5 MiB and fail as the second one did.
  WebRequestPtr third = web.Get(server.url("/bytes/" + std::to_string(kHeld)), 5.0f);
  ASSERT_TRUE(PollUntil(web, [&] { return third->isDone(); }));
  EXPECT_EQ(third->result(), Result::Success) << third->error();
}

}  // namespace
}  // namespace engine

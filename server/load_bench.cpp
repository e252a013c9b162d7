// skyhull-server-load: a bounded load on a running data server over loopback. Each client is a
// thread with one kept-alive connection sending scrambled requests as the game does: score
// submissions and board queries, half and half, each client its own machine id. Prints the
// requests per second and the p50 and p99 latencies, for comparison with redis-benchmark on the
// same Redis.
#include <CLI/CLI.hpp>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "protocol/byte_maps.h"

namespace {

// Loads a data server from several client threads and reports throughput and latency. The threads
// share one atomic counter: each draws the next number, submits a score if it is even or queries
// the board if it is odd, times the call, and stops when the numbers or the time run out. Each
// thread writes latencies only to its own vector, so they need no lock; the vectors are merged and
// sorted after the joins.
std::string Scrambled(const std::string& plain) {
  std::string out(plain.size(), '\0');
  for (size_t i = 0; i < plain.size(); ++i) {
    out[i] = static_cast<char>(OrvBasic::Common::kSendByteMap[static_cast<uint8_t>(plain[i])]);
  }
  return out;
}

// Gives 32 lowercase hex digits, the form the server's ValidMachine demands. Counting starts at
// one: client 0 ends in 1, client 31 in 20.
std::string Machine(int client) {
  char text[40];
  std::snprintf(text, sizeof(text), "%032x", client + 1);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 8095;
  std::string basePath = "/GameStatic.asmx/GameStaticData";
  int clients = 32;
  int requests = 20000;
  double maxSeconds = 30.0;
  CLI::App app{"skyhull-server-load: submit and query load on a data server over loopback"};
  app.add_option("--host", host)->capture_default_str();
  app.add_option("--port", port)->capture_default_str();
  app.add_option("--base-path", basePath)->capture_default_str();
  app.add_option("--clients", clients, "Concurrent clients")->capture_default_str()->check(CLI::Range(1, 512));
  app.add_option("--requests", requests, "Requests in all")->capture_default_str()->check(CLI::Range(1, 10000000));
  app.add_option("--max-seconds", maxSeconds, "Stop early after this long")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  if (host != "127.0.0.1" && host != "localhost" && host != "::1") {
    std::fprintf(stderr, "skyhull-server-load: loopback only\n");
    return 2;
  }

  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  // Sized before the threads start, so the references they take into it stay valid.
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::duration<double>(maxSeconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    // The loop variable c is captured by value because it changes while the threads run; the rest
    // is shared by reference and outlives them through the joins.
    threads.emplace_back([&, c] {
      httplib::Client http(host, port);
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);
      http.set_connection_timeout(5, 0);
      http.set_read_timeout(5, 0);
      const std::string machine = Machine(c);
      const std::string submit = basePath + "20005";
      const std::string quest = basePath + "20006";
      // The query never changes, so it is scrambled once. KindID 19 is in the server's default
      // set; a server that does not serve it refuses these messages.
      const std::string questBody =
          Scrambled(R"({"KindID":19,"Machine":")" + machine + R"(","rankType":1})");
      std::vector<double>& mine = latencies[static_cast<size_t>(c)];
      // The deadline is checked only between requests, so one already sent still finishes. The
      // counter overshoots by at most one draw per client, far from overflowing.
      for (int i = next++; i < requests && std::chrono::steady_clock::now() < deadline; i = next++) {
        const bool isSubmit = (i % 2) == 0;
        // Built before t0, so scrambling is not part of the latency.
        const std::string body =
            isSubmit ? Scrambled(R"({"KindID":19,"Machine":")" + machine + R"(","NickName":"Load)" +
                                 std::to_string(c) + R"(","RankType":1,"Num":)" + std::to_string(i % 997) + "}")
                     : questBody;
        const auto t0 = std::chrono::steady_clock::now();
        auto res = http.Post(isSubmit ? submit.c_str() : quest.c_str(), body, "application/octet-stream");
        const auto t1 = std::chrono::steady_clock::now();
        if (!res || res->status != 200) {
          // The increment returns the old count, so just one thread sees zero and prints.
          if (failures++ == 0) {
            std::fprintf(stderr, "skyhull-server-load: first failure: %s\n",
                         res ? ("HTTP " + std::to_string(res->status)).c_str() : httplib::to_string(res.error()).c_str());
          }
        }
        // Failed requests are timed and counted as well.
        mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      }
    });
  }
  for (std::thread& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  // Takes the sample at the truncated index: with 200 samples, p50 reads index 100, the 101st
  // smallest. The min keeps the index inside the list, and an empty list gives 0.
  auto at = [&all](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(q * all.size()))]; };
  std::printf("skyhull-server: %zu requests (half GameRank, half PlayerRankDataQuest), %d clients, %.2f s: "
              "%.0f requests per second, p50=%.3f msec, p99=%.3f msec, %d failed\n",
              all.size(), clients, seconds, all.size() / seconds, at(0.50), at(0.99), failures.load());
  return failures.load() == 0 ? 0 : 1;
}

// RunBalance: one forked worker per match (at most `jobs` at once), each writing its match's
// line to a pipe; the lines in order into the report folder, then the report script.
#include "app/balance.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/flow/headless_match.h"

// Plays a grid of levels and seeds in separate processes and gathers the results in a fixed order.
// The parent expands the options into tasks, forks a worker for each while slots are free, and
// polls their pipes; end of file on a pipe is the sign that a worker has finished. Finished lines
// wait in a slot per task, so the file's order does not depend on which worker ends first. The
// first failure stops new workers but lets the running ones drain, and the run description and
// script follow only a run without faults.
extern char** environ;

namespace {

struct Task {
  int32_t level = 0;
  int32_t match = 0;  // 1 for the level's first
  uint64_t seed = 0;
};

// The parent's side of one child: fd is the read end of its pipe, and output collects the text
// over as many reads as it takes. Both pid and fd are held until the poll loop closes the pipe and
// waits for the process.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  size_t task = 0;
  std::string output;
};

// The worker's whole life: one match in a world of its own, its line (or "!" and the fault)
// down the pipe, then out without running the parent's exit handlers.
[[noreturn]] void RunWorker(const BalanceOptions& options, const Task& task, int fd) {
  HeadlessRunOptions run;
  run.engine = options.engine;
  run.engine.headless = true;
  run.engine.prefsPath = ":memory:";  // the same fresh profile for every match
  run.engine.seed = task.seed;
  run.matches = 1;
  run.level = task.level;
  run.tablesFile = options.tablesFile;
  run.makeScreens = options.makeScreens;
  HeadlessRunResult result = RunHeadlessMatches(run);
  std::string text;
  int code = 0;
  if (result.exitCode == 2) {
    text = "!" + result.error;
    code = 2;
  } else if (result.reports.size() != 1) {
    text = "!the match did not end within its frames";
    code = 1;
  } else {
    MatchReport report = result.reports.front();
    // Each worker plays a single match, so the number is replaced by the match's place within its
    // level.
    report.match = task.match;
    text = BalanceReportLine(report);
  }
  text += '\n';
  // A pipe may accept only part of the text, so the loop continues from the first unwritten byte.
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  _exit(code);
}

std::optional<Worker> Spawn(const BalanceOptions& options, const std::vector<Task>& tasks, size_t index) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    close(fds[0]);
    RunWorker(options, tasks[index], fds[1]);
  }
  // The parent drops its write end before the next fork, so no later worker inherits it; otherwise
  // read would not reach end of file when this worker exits.
  close(fds[1]);
  Worker w;
  w.pid = pid;
  w.fd = fds[0];
  w.task = index;
  return w;
}

std::string Describe(const Task& t) {
  return "level " + std::to_string(t.level) + ", seed " + std::to_string(t.seed);
}

// Runs the report script on the lines; its exit status, -1 when it could not be started.
int RunReportScript(const std::string& script, const std::string& lines, const std::string& dir) {
  std::vector<std::string> args = {script, lines, dir};
  // These pointers refer into the strings of args, which must stay unchanged until posix_spawn
  // returns; the list ends with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, script.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

BalanceResult RunBalance(const BalanceOptions& options) {
  BalanceResult result;
  std::vector<Task> tasks;
  // Every level gets the same run of seeds, so levels are compared on equal terms: levels {1, 3},
  // two matches and seed 10 give seeds 10 and 11 for level 1, then 10 and 11 again for level 3.
  for (int32_t level : options.levels)
    for (int32_t i = 0; i < options.matches; ++i) tasks.push_back({level, i + 1, options.engine.seed + static_cast<uint64_t>(i)});

  std::error_code ec;
  std::filesystem::create_directories(options.reportDir, ec);
  const std::filesystem::path dir(options.reportDir);
  const std::string linesPath = (dir / "matches.jsonl").string();
  std::ofstream linesFile(linesPath, std::ios::trunc);
  if (!linesFile) {
    result.exitCode = 1;
    result.error = "cannot write " + linesPath;
    return result;
  }

  // One slot per task, empty until its match succeeds.
  std::vector<std::optional<std::string>> lines(tasks.size());
  std::vector<Worker> running;
  size_t next = 0;
  size_t flushed = 0;
  size_t done = 0;
  // At least one job, since zero slots would start no worker.
  const size_t jobs = static_cast<size_t>(std::max(1, options.jobs));
  bool stop = false;
  // After a stop the loop still runs until every started worker has been read out and waited for.
  while ((next < tasks.size() && !stop) || !running.empty()) {
    while (!stop && next < tasks.size() && running.size() < jobs) {
      std::optional<Worker> w = Spawn(options, tasks, next);
      if (!w) {
        result.exitCode = 1;
        result.error = "cannot start a worker process";
        stop = true;
        break;
      }
      running.push_back(std::move(*w));
      ++next;
    }
    // Reached when the very first spawn fails; polling no descriptors without a timeout would wait
    // forever.
    if (running.empty()) break;
    std::vector<pollfd> fds;
    for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      result.exitCode = 1;
      result.error = "poll failed";
      stop = true;
    }
    // Goes backwards because erasing entry k shifts only the entries after it, which are already
    // handled, so fds[k] still matches running[k].
    for (size_t k = running.size(); k-- > 0;) {
      // A worker that has exited with its pipe empty may report only POLLHUP, so that counts as
      // ready too.
      if ((fds[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      Worker& w = running[k];
      char buffer[4096];
      const ssize_t n = read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        w.output.append(buffer, static_cast<size_t>(n));
        continue;
      }
      // The worker is done: its line, or what went wrong.
      close(w.fd);
      int status = 0;
      while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
      }
      std::string out = w.output;
      if (!out.empty() && out.back() == '\n') out.pop_back();
      const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !out.empty() && out[0] != '!';
      if (ok) {
        lines[w.task] = out;
      } else if (result.exitCode == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 2)) {
        // Exit status 2 outranks an ordinary failure: it replaces an error already stored, while a
        // later status 1 leaves the first error in place.
        const bool broken = WIFEXITED(status) && WEXITSTATUS(status) == 2;
        result.exitCode = broken ? 2 : 1;
        result.error = broken ? out.substr(out.empty() ? 0 : 1)
                              : "the match at " + Describe(tasks[w.task]) + " failed" +
                                    (out.size() > 1 && out[0] == '!' ? ": " + out.substr(1) : std::string());
        stop = true;
      }
      ++done;
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
      if (options.onProgress) options.onProgress(static_cast<double>(done) / static_cast<double>(tasks.size()));
    }
    // The lines go out in task order, as soon as the ones before them are in.
    while (flushed < lines.size() && lines[flushed]) {
      // If task 1 finishes before task 0, its line waits here until slot 0 is filled. A failed
      // task leaves its slot empty, so the lines behind it are not written or counted as played.
      linesFile << *lines[flushed] << '\n';
      if (options.onLine) options.onLine(*lines[flushed]);
      ++flushed;
      ++result.played;
    }
  }
  // Closing flushes the buffered lines before the script opens the file.
  linesFile.close();
  if (result.exitCode != 0) return result;

  nlohmann::ordered_json run;
  run["levels"] = options.levels;
  run["matches"] = options.matches;
  run["seed"] = options.engine.seed;
  run["tables"] = options.tablesFile.empty() ? std::string("shipped") : options.tablesFile;
  std::ofstream((dir / "run.json").string(), std::ios::trunc) << run.dump(2) << '\n';

  if (options.reportScript.empty()) return result;
  const int status = RunReportScript(options.reportScript, linesPath, options.reportDir);
  if (status != 0) {
    result.exitCode = 1;
    result.error = status < 0 ? "cannot run " + options.reportScript
                              : options.reportScript + " failed (exit status " + std::to_string(status) + ")";
  }
  return result;
}

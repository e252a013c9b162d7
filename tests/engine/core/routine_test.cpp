// Routines: waits across frames, nesting, and stopping with their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {

// Runs coroutines on a host component and checks when they resume and when they end. The free
// functions below are small routine bodies that leave a trace in a log or a counter. Each test
// starts one with StartRoutine, drives frames through `engine` and compares the trace. A routine
// runs up to its first wait inside StartRoutine, so the trace already has an entry before any
// frame has passed. `engine.routines().count()` shows whether the engine still holds a routine.
struct Host : Component {};

Routine WaitThenMark(float seconds, std::vector<std::string>* log, std::string mark) {
  co_await WaitForSeconds{seconds};
  log->push_back(mark);
}

Routine Ticker(std::vector<std::string>* log) {
  for (int i = 0; i < 3; ++i) {
    log->push_back("tick" + std::to_string(i));
    co_await NextFrame{};
  }
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer-begin");
  // Awaiting another routine suspends this one until the inner body has finished, so "inner-done"
  // has to land before "outer-end".
  co_await WaitThenMark(0.1f, log, "inner-done");
  log->push_back("outer-end");
}

Routine Forever(int* count) {
  for (;;) {
    ++*count;
    co_await NextFrame{};
  }
}

class RoutineTest : public EngineTest {
 protected:
  // GoogleTest builds a new fixture for each test, so each one starts with its own host and an
  // empty log.
  Host* host = scene().CreateObject("host")->AddComponent<Host>();
  std::vector<std::string> log;
};

}  // namespace

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
  host->StartRoutine(Ticker(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"tick0"}));
  engine.Step();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"tick0", "tick1", "tick2"}));
  // After "tick2" the body is still suspended in its last NextFrame. This third step resumes it,
  // the loop ends and the routine is dropped.
  engine.Step();
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
  host->StartRoutine(WaitThenMark(0.5f, &log, "done"));
  // The wait is 0.5 s: 29 frames must fall short of it and 31 must pass it, which leaves room for
  // rounding around frame 30.
  engine.RunFrames(29);
  EXPECT_TRUE(log.empty());
  engine.RunFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));

  log.clear();
  engine.clock().timeScale(0.0f);
  host->StartRoutine(WaitThenMark(0.1f, &log, "paused"));
  engine.RunFrames(30);
  EXPECT_TRUE(log.empty()) << "paused game time never ends the wait";
}

TEST_F(RoutineTest, NestedRoutineResumesItsCallerTheSameFrame) {
  host->StartRoutine(Outer(&log));
  engine.RunFrames(7);
  EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-done", "outer-end"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
  struct Late : Component {
    std::vector<std::string>* log = nullptr;
    void LateUpdate() override { log->push_back("late"); }
  };
  host->gameObject().AddComponent<Late>()->log = &log;
  // The log comes in as a parameter because a coroutine copies its parameters into its own frame.
  // A capture would stay in the lambda object, which the routine does not keep alive.
  auto atEnd = [](std::vector<std::string>* l) -> Routine {
    co_await EndOfFrame{};
    l->push_back("end");
  };
  host->StartRoutine(atEnd(&log));
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"late", "end"}));
}

TEST_F(RoutineTest, StopsWithItsOwner) {
  struct Case {
    const char* what;
    void (*act)(Scene&, Host*);
  };
  for (const Case& c : {Case{"deactivated", [](Scene&, Host* h) { h->gameObject().SetActive(false); }},
                        Case{"destroyed", [](Scene& s, Host* h) { s.Destroy(&h->gameObject()); }},
                        Case{"stopped", [](Scene&, Host* h) { h->StopAllRoutines(); }}}) {
    Host* h = scene().CreateObject(c.what)->AddComponent<Host>();
    // The routine holds a pointer to this local, so it must have ended before the loop body does.
    // The count() check below confirms that.
    int count = 0;
    h->StartRoutine(Forever(&count));
    engine.Step();
    // One increment comes from StartRoutine itself and one from the single step.
    EXPECT_EQ(count, 2);
    c.act(scene(), h);
    engine.RunFrames(3);
    // Allows at most one more resume after the act, from 2 to 3. A routine that kept running would
    // reach 5 after three frames.
    EXPECT_LE(count, 3) << c.what;
    EXPECT_EQ(engine.routines().count(), 0u) << c.what;
    if (h && std::string(c.what) == "deactivated") h->gameObject().SetActive(true);
    engine.RunFrames(2);
    EXPECT_LE(count, 3) << c.what << ": a stopped routine never comes back";
  }
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutines) {
  int count = 0;
  host->StartRoutine(Forever(&count));
  host->enabled(false);
  engine.RunFrames(3);
  EXPECT_EQ(count, 4);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  skyhull_test::LogCapture logs;
  host->gameObject().SetActive(false);
  int count = 0;
  // Id 0 means nothing was started. The count stays 0 because calling Forever only creates the
  // routine, and its body waits for StartRoutine to run it.
  EXPECT_EQ(host->StartRoutine(Forever(&count)), 0u);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(logs.Contains("inactive"));
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndStartOthers) {
  struct Self : Component {
    RoutineId me = 0;
    std::vector<std::string>* log = nullptr;
  };
  auto* self = scene().CreateObject("self")->AddComponent<Self>();
  self->log = &log;
  auto body = [](Self* s) -> Routine {
    // This wait must come first: `me` is assigned only after StartRoutine returns, and the body
    // runs up to here inside that call.
    co_await NextFrame{};
    s->StartRoutine(WaitThenMark(0.0f, s->log, "child"));
    // Stopping the running routine does not cut it off on the spot. It runs on to the next
    // co_await and is not resumed from there.
    s->StopRoutine(s->me);
    co_await NextFrame{};
    s->log->push_back("never");
  };
  self->me = self->StartRoutine(body(self));
  engine.RunFrames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"child"}));
  EXPECT_EQ(engine.routines().count(), 0u);
}

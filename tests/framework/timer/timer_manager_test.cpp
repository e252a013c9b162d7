// Count-down timers driven by the engine frame: per-second calls, cycles, removal during the
// frame walk, and ClearAllTimer.
#include "framework/timer/timer_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/timer/timer.h"
#include "support/engine_fixture.h"

namespace {

using TimerCountDown::Timer;
using TimerCountDown::TimerManager;
using Calls = std::vector<std::string>;

// Runs count-down timers frame by frame and checks a journal of their callbacks. Make builds a
// timer that writes to calls, Resgistar puts it on the manager's list, and each engine step has
// the manager walk that list and advance the timers. Since four frames make a second, second n
// falls on frame 4n, which is how the expected frame numbers are worked out. Much of the rest
// concerns what happens when callbacks change the list during the walk.
constexpr double kFrame = 0.25;  // exact in binary, so elapsed times add up without drift

class TimerManagerTest : public skyhull_test::EngineTest {
 protected:
  // A timer whose callbacks append "name:update N" and "name:complete@frame" to `calls`.
  std::shared_ptr<Timer> Make(const std::string& name, float seconds, int32_t loops, bool autoDestroy,
                              bool perSecond = false) {
    // The name is captured by value because the callback runs long after Make has returned; calls
    // and frame are reached through the fixture, which outlives the engine steps.
    auto t = std::make_shared<Timer>(
        seconds, nullptr, [this, name] { calls.push_back(name + ":complete@" + std::to_string(frame)); }, autoDestroy,
        loops);
    if (perSecond)
      t->OnUpdate = [this, name](int32_t s) { calls.push_back(name + ":update " + std::to_string(s) + "@" + std::to_string(frame)); };
    return t;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the step, so a callback sees the number of the frame it runs in, starting
      // at 1.
      ++frame;
      engine.Step(kFrame);
    }
  }
  bool Listed(const std::shared_ptr<Timer>& t) {
    // Instance only looks, while GetInstance would create a manager as a side effect of the
    // question.
    TimerManager* m = TimerManager::Instance();
    if (!m) return false;
    for (const auto& x : m->TimerList())
      if (x == t) return true;
    return false;
  }

  Calls calls;
  int frame = 0;
};

TEST_F(TimerManagerTest, PerSecondCallbacksAtQuarterSecondFrames) {
  auto t = Make("t", 3, 0, true, true);
  Timer::Resgistar(t);
  // Twelve frames make the 3 s; the thirteenth would show any call that came after completion.
  Frames(13);
  // At 3 s the per-second call comes, then the completion's own call with 3 again.
  EXPECT_EQ(calls, (Calls{"t:update 1@4", "t:update 2@8", "t:update 3@12", "t:update 3@12", "t:complete@12"}));
  EXPECT_FALSE(Listed(t)) << "auto-destroyed in the update that completed it";
}

TEST_F(TimerManagerTest, LoopingTimerCompletesEveryCycleThenLeaves) {
  for (bool autoDestroy : {true, false}) {
    calls.clear();
    frame = 0;
    auto t = Make("loop", 2, 3, autoDestroy);
    Timer::Resgistar(t);
    // Three cycles of 2 s take 8 frames each and end on frame 24. The timer leaves on frame 25
    // whether or not autoDestroy is set.
    Frames(24);
    EXPECT_EQ(calls, (Calls{"loop:complete@8", "loop:complete@16", "loop:complete@24"})) << autoDestroy;
    EXPECT_TRUE(Listed(t)) << "still listed right after its last cycle";
    Frames(1);
    EXPECT_FALSE(Listed(t)) << "gone one frame after the third cycle";
    EXPECT_EQ(calls.size(), 3u);
  }
}

TEST_F(TimerManagerTest, ZeroDurationCompletesInTheFirstUpdate) {
  Timer::Resgistar(Make("now", 0, 0, true));
  Frames(3);
  // A loop count of 0 still means one cycle, and frames 2 and 3 add no further completion.
  EXPECT_EQ(calls, (Calls{"now:complete@1"}));
}

TEST_F(TimerManagerTest, OneCycleTimerWithoutAutoDestroyCompletesOnceThenLeaves) {
  auto t = Make("once", 1, 0, false);
  Timer::Resgistar(t);
  Frames(10);
  EXPECT_EQ(calls, (Calls{"once:complete@4"}));
  EXPECT_FALSE(Listed(t));
  // The test's own pointer keeps the timer alive after it has left the list, so its state can
  // still be read.
  EXPECT_TRUE(t->isComplete);
}

TEST_F(TimerManagerTest, ClearAllTimerHalfWayStopsEveryCallback) {
  auto refill = Make("refill", 2, 500, true, true);
  // The per-second call due on frame 4 would otherwise be in the journal before the clear, and the
  // check for an empty one would fail.
  refill->OnUpdate = nullptr;
  Timer::Resgistar(refill);
  Frames(4);
  TimerManager::GetInstance()->ClearAllTimer();
  Frames(40);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(TimerManager::GetInstance()->TimerList().empty());
  // Clearing also empties the callbacks of the timers themselves, so one that is to be used again
  // needs them set anew.
  EXPECT_FALSE(refill->OnComplete);
}

TEST_F(TimerManagerTest, ClearAllTimerFromACallbackEndsTheFrameWalk) {
  auto a = Make("a", 1, 0, true);
  auto b = Make("b", 1, 0, true);
  auto late = Make("late", 0, 0, true);
  a->OnComplete = [&] {
    calls.push_back("a:clears");
    TimerManager::GetInstance()->ClearAllTimer();
    Timer::Resgistar(late);  // registered after the clear: waits for the next frame
  };
  Timer::Resgistar(a);
  Timer::Resgistar(b);
  Frames(6);
  // Both a and b are due on frame 4, but a comes first and its clear takes b away. The walk ends
  // there, so the zero-length late waits until frame 5.
  EXPECT_EQ(calls, (Calls{"a:clears", "late:complete@5"}));
}

TEST_F(TimerManagerTest, AddingARegisteredTimerAgainKeepsOneEntry) {
  auto t = Make("t", 10, 0, true);
  Timer::Resgistar(t);
  Timer::Resgistar(t);
  TimerManager::GetInstance()->AddTimer(t);
  TimerManager::GetInstance()->AddTimer(nullptr);
  Frames(1);
  EXPECT_EQ(TimerManager::GetInstance()->TimerList().size(), 1u);
  // A timer listed three times would have read 0.75 after this one frame.
  EXPECT_FLOAT_EQ(t->currentDurtion, 0.25f) << "stepped once per frame";
}

TEST_F(TimerManagerTest, TimerRegisteredByACallbackIsSteppedInTheSameFrame) {
  auto a = Make("a", 0, 0, true);
  auto b = Make("b", 0, 0, true);
  a->OnComplete = [&] {
    calls.push_back("a@" + std::to_string(frame));
    Timer::Resgistar(b);
  };
  Timer::Resgistar(a);
  Frames(2);
  // With no clear in between, the walk goes on to entries added behind the current one, so b
  // completes in frame 1 as well.
  EXPECT_EQ(calls, (Calls{"a@1", "b:complete@1"}));
}

// One way of removing a timer in the middle of a walk, with indices in order of registration. Take
// BRemovesEarlierA: in frame 1 A steps to 0.25, then B completes and removes it, which moves C one
// place forward. C must still be stepped in that frame and so reach 0.5 after two; a walk that did
// not allow for the shift would skip it and leave 0.25.
struct WalkRemovalCase {
  const char* name;
  int remover;  // of A, B, C: whose completion (at frame 1) removes
  int removed;
  float expected[3];  // currentDurtion of A, B, C after two frames
  // GoogleTest finds this through the argument type and prints the case name instead of the raw
  // bytes.
  friend void PrintTo(const WalkRemovalCase& c, std::ostream* os) { *os << c.name; }
};

class TimerManagerWalkRemoval : public TimerManagerTest, public ::testing::WithParamInterface<WalkRemovalCase> {};

TEST_P(TimerManagerWalkRemoval, EveryTimerStillListedIsSteppedOncePerFrame) {
  const WalkRemovalCase& c = GetParam();
  // Long timers, except the remover, which completes at once and loops so it stays listed.
  std::shared_ptr<Timer> abc[3];
  for (int i = 0; i < 3; ++i) abc[i] = std::make_shared<Timer>(i == c.remover ? 0.f : 10.f, nullptr, nullptr, false, 100);
  std::shared_ptr<Timer> removed = abc[c.removed];
  // The remover can complete in both frames, and the flag keeps the removal to the first.
  bool done = false;
  abc[c.remover]->OnComplete = [&] {
    if (!done) TimerManager::GetInstance()->RemoveTimer(removed);
    done = true;
  };
  for (auto& t : abc) Timer::Resgistar(t);
  Frames(2);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(abc[i]->currentDurtion, c.expected[i]) << "timer " << i;
}

// The remover completes every frame and so restarts its cycle: its currentDurtion reads 0.
INSTANTIATE_TEST_SUITE_P(
    TimerManager, TimerManagerWalkRemoval,
    ::testing::Values(WalkRemovalCase{"ARemovesItself", 0, 0, {0.f, 0.5f, 0.5f}},
                      WalkRemovalCase{"ARemovesLaterB", 0, 1, {0.f, 0.f, 0.5f}},
                      WalkRemovalCase{"BRemovesEarlierA", 1, 0, {0.25f, 0.f, 0.5f}},
                      WalkRemovalCase{"BRemovesItself", 1, 1, {0.5f, 0.f, 0.5f}},
                      WalkRemovalCase{"CRemovesFirstA", 2, 0, {0.25f, 0.5f, 0.f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerManagerTest, RemovedTimerNeverCallsBack) {
  auto t = Make("t", 2, 0, true, true);
  Timer::Resgistar(t);
  Frames(2);
  // Half a second in, before the first per-second call on frame 4 and the completion on frame 8,
  // so none of them may appear.
  Timer::UnResgistar(t);
  Frames(20);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(t->OnUpdate);
  EXPECT_FALSE(t->OnComplete);
}

TEST_F(TimerManagerTest, TimerDiesWithItsOwner) {
  auto* owner = scene().CreateObject("respawner")->AddComponent<engine::Component>();
  auto t = Make("respawn", 1, 0, true);
  t->owner = owner;
  Timer::Resgistar(t);
  Frames(1);
  // The timer has run 0.25 s of its 1 s. Ten more frames would be plenty for the completion if the
  // owner's end did not stop it.
  scene().Destroy(&owner->gameObject());
  Frames(10);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(Listed(t));
}

TEST_F(TimerManagerTest, ManagerIsMadeOnFirstUse) {
  EXPECT_EQ(TimerManager::Instance(), nullptr);
  Timer::Resgistar(Make("t", 1, 0, true));
  TimerManager* m = TimerManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(&m->gameObject(), scene().Find("TimerManager"));
  EXPECT_EQ(TimerManager::GetInstance(), m);
}

TEST(TimerManager, EachEngineRunGetsAnEmptyManager) {
  // Held outside both engines, so the same timer meets two managers. Having been registered with
  // the first must not keep it from joining the second.
  auto t = std::make_shared<Timer>(1.f, nullptr, nullptr, true, 0);
  {
    engine::Engine first(skyhull_test::HeadlessOptions());
    Timer::Resgistar(t);
    ASSERT_EQ(TimerManager::GetInstance()->TimerList().size(), 1u);
  }
  engine::Engine second(skyhull_test::HeadlessOptions());
  EXPECT_EQ(TimerManager::Instance(), nullptr);
  EXPECT_TRUE(TimerManager::GetInstance()->TimerList().empty());
  Timer::Resgistar(t);
  EXPECT_EQ(TimerManager::GetInstance()->TimerList().size(), 1u) << "the timer binds to the new run's manager";
}

}  // namespace

// The tween runner: kill by id, tweens dying with their targets, callbacks that kill or create
// tweens, and where tweens step in the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {

// Exercises engine.tweens(), the runner that holds the active tweens, through its calls by id, its
// counts and its behaviour while callbacks change it. Callbacks append to a log or bump counters,
// which shows both how often and in what order the runner calls them. Objects come from Make, and
// ScaleWatcher records what a component sees late in the same frame. Several tests destroy objects
// and then step, since a destroyed object lasts until the end of its frame.
class TweensTest : public EngineTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  Transform& Make(const char* name) { return scene().CreateObject(name)->transform(); }
};

// Reads its own scale in LateUpdate, after the frame's tween step.
struct ScaleWatcher : Component {
  void LateUpdate() override { seen.push_back(transform().localScale().x); }
  std::vector<float> seen;
};

}  // namespace

TEST_F(TweensTest, KillByIdTouchesOnlyThatId) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  std::vector<std::string> log;
  Tween::Scale(&a, 2.0f, 1.0f).SetId(a.id()).OnComplete([&] { log.push_back("a1 complete"); }).OnKill([&] {
    log.push_back("a1 kill");
  });
  Tween::LocalMove(&a, {1, 0, 0}, 1.0f).SetId(a.id()).OnKill([&] { log.push_back("a2 kill"); });
  TweenHandle other = Tween::Scale(&b, 2.0f, 1.0f).SetId(7);
  // Carries the same raw value as a's id but is set as a plain number; the two kinds must stay
  // apart, or the kill below would take this one as well.
  TweenHandle number = Tween::Scale(&b, 2.0f, 1.0f).SetId(static_cast<int64_t>(TweenId(a.id()).value));
  Frames(3);
  // The result is the number of tweens killed, so a second call with the same id returns 0.
  EXPECT_EQ(engine.tweens().Kill(a.id()), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1 kill", "a2 kill"})) << "no completion without complete";
  EXPECT_TRUE(other.IsActive());
  EXPECT_TRUE(number.IsActive()) << "a number never matches an object's id";
  EXPECT_FALSE(engine.tweens().IsTweening(a.id()));
  EXPECT_EQ(engine.tweens().Kill(a.id()), 0);

  log.clear();
  Tween::Scale(&a, 3.0f, 1.0f).SetId(a.id()).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
    log.push_back("kill");
  });
  // Asks for completion before a single frame was stepped: the tween still jumps to its end value,
  // and its completion callback runs ahead of the kill callback.
  EXPECT_EQ(engine.tweens().Kill(a.id(), true), 1);
  EXPECT_EQ(a.localScale(), Vector3(3, 3, 3)) << "complete jumps to the end";
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweensTest, PauseAndPlayById) {
  Transform& a = Make("a");
  Tween::Scale(&a, 2.0f, 1.0f).SetId(3);
  EXPECT_EQ(engine.tweens().Pause(3), 1);
  // If the pause had not held, the scale would have grown over these 10 frames.
  Frames(10);
  EXPECT_FLOAT_EQ(a.localScale().x, 1.0f);
  EXPECT_EQ(engine.tweens().Play(3), 1);
  Frames(1);
  EXPECT_GT(a.localScale().x, 1.0f);
}

TEST_F(TweensTest, DestroyedTargetDiesSilently) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  int calls = 0;
  auto count = [&] { ++calls; };
  TweenHandle single = Tween::Scale(&a, 2.0f, 1.0f).OnComplete(count).OnKill(count);
  // The part that moves a starts at 0.2 s, or frame 12, while a is destroyed after frame 2, so the
  // sequence meets a target that is already gone.
  Sequence seq = Tween::NewSequence()
                     .Append(Tween::Scale(&b, 2.0f, 0.2f))
                     .Append(Tween::LocalMove(&a, {1, 0, 0}, 0.2f))  // reached only after a is gone
                     .OnComplete(count)
                     .OnKill(count);
  Frames(2);
  TweenHandle paused = Tween::Scale(&a, 3.0f, 1.0f).OnKill(count);
  // A paused tween does not advance, yet it must be dropped too when its target goes.
  paused.Pause();
  single.OnUpdate(count);
  scene().Destroy(&a.gameObject());
  Frames(1);  // the object still answers this frame; it is freed at its end
  // Drops the updates counted while the object still answered; from here on neither completion nor
  // kill callbacks may run.
  calls = 0;
  Frames(30);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(single.IsActive());
  EXPECT_FALSE(paused.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweensTest, LinkedTweenDiesWithItsOwner) {
  auto* owner = scene().CreateObject("owner")->AddComponent<ScaleWatcher>();
  float value = 0;
  // This tween has no target object, just two functions, so the link is what ties its life to the
  // owner.
  TweenHandle t = Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetLink(*owner);
  Frames(2);
  scene().Destroy(&owner->gameObject());
  Frames(2);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweensTest, KillingFromCallbacksIsSafe) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  int updates = 0, completes = 0, kills = 0;
  TweenHandle victim = Tween::Scale(&b, 2.0f, 1.0f).OnKill([&] { ++kills; });
  // Declared ahead of the assignment because the callback captures the handle by reference and
  // reads it once the tween runs.
  TweenHandle self;
  self = Tween::Scale(&a, 2.0f, 1.0f)
             .OnUpdate([&] {
               if (++updates == 3) {
                 self.Kill();
                 victim.Kill();
                 self.Kill();  // twice is harmless
               }
             })
             .OnComplete([&] { ++completes; })
             .OnKill([&] { ++kills; });
  Frames(10);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completes, 0);
  // One kill each for self and victim; the repeated self.Kill adds none.
  EXPECT_EQ(kills, 2);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());

  // A sequence killed by its own nested tween's callback.
  Sequence seq;
  seq = Tween::NewSequence().Append(Tween::Scale(&a, 1.0f, 0.1f).OnComplete([&] { seq.Kill(); })).Append(
      Tween::Scale(&a, 5.0f, 0.1f));
  // The first tween ends after 6 frames at scale 1 and kills the sequence, so the second never
  // pulls the scale toward 5.
  Frames(20);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FLOAT_EQ(a.localScale().x, 1.0f);
}

TEST_F(TweensTest, TweenMadeInACallbackStartsNextStep) {
  Transform& a = Make("a");
  TweenHandle next;
  Tween::Scale(&a, 2.0f, 0.1f).OnComplete([&] { next = Tween::LocalMove(&a, {1, 0, 0}, 1.0f); });
  // 0.1 s is 6 frames, so the new tween is created within the sixth step, and must not be advanced
  // by that same step.
  Frames(6);
  ASSERT_TRUE(next.IsActive());
  EXPECT_EQ(next.Elapsed(), 0.0f);
  Frames(1);
  EXPECT_NEAR(next.Elapsed(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(TweensTest, StepsAfterUpdatesAndBeforeLateUpdates) {
  auto* watcher = scene().CreateObject("w")->AddComponent<ScaleWatcher>();
  // Lasts exactly two frames, so the watcher should see 1.5 and then 2. If tweens stepped after
  // LateUpdate it would see 1 and 1.5.
  Tween::ScaleX(&watcher->transform(), 2.0f, 1.0f / 60.0f * 2.0f).SetEase(Ease::Linear);
  Frames(2);
  ASSERT_EQ(watcher->seen.size(), 2u);
  EXPECT_NEAR(watcher->seen[0], 1.5f, 1e-4f);
  EXPECT_FLOAT_EQ(watcher->seen[1], 2.0f);
}

TEST_F(TweensTest, KillAllAndCounts) {
  Transform& a = Make("a");
  Tween::Scale(&a, 2.0f, 1.0f);
  Tween::NewSequence().Append(Tween::Scale(&a, 2.0f, 1.0f)).Append(Tween::Scale(&a, 1.0f, 1.0f));
  Frames(1);
  EXPECT_EQ(engine.tweens().activeCount(), 2u) << "a sequence counts once";
  // The count matches activeCount: the lone tween and the sequence, without the two tweens nested
  // in it.
  EXPECT_EQ(engine.tweens().KillAll(), 2);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

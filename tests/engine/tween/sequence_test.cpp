// Sequences: append, join, insert, intervals and callbacks in timeline order, loops, delays,
// and the layout being fixed once it plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {

// Builds sequences out of logged tweens and checks them in two ways: the target's local x shows
// where the timeline stands, and the log shows in which order callbacks fired. Tests step the
// engine a counted number of frames, at 60 to the second, so 15 frames are 0.25 s. The helpers
// write to the fixture's own target and log, which the tests read back after stepping. The later
// tests cover what a sequence refuses, and how nested tweens follow the sequence that holds them.
class SequenceTest : public EngineTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  // A linear tween of the target's local x, logging its start and completion.
  TweenHandle MoveX(const std::string& name, float to, float seconds) {
    return Tween::LocalMove(&target, {to, 0, 0}, seconds)
        .SetEase(Ease::Linear)
        .OnStart([this, name] { log.push_back(name + " start"); })
        .OnComplete([this, name] { log.push_back(name + " done"); });
  }
  std::function<void()> Mark(const std::string& name) {
    // The name is captured by value because the callback runs long after the caller's string is
    // gone.
    return [this, name] { log.push_back(name); };
  }
  Transform& target = scene().CreateObject("target")->transform();
  std::vector<std::string> log;
};

}  // namespace

TEST_F(SequenceTest, AppendedTweensRunOneAfterAnotherFromWhereThePreviousLeft) {
  Sequence s = Tween::NewSequence().Append(MoveX("a", 1, 0.5f)).Append(MoveX("b", 3, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // 0.25 s is halfway through a, so x is 0.5. At 45 frames, 0.75 s, b is halfway from 1 to 3, so x
  // is 2; had b taken its start value when it was built, it would run from 0 and show 1.5.
  Frames(15);
  EXPECT_NEAR(target.localPosition().x, 0.5f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(target.localPosition().x, 2.0f, 1e-3f) << "b started from 1";
  Frames(15);
  EXPECT_FLOAT_EQ(target.localPosition().x, 3.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "b start", "b done"}));
}

TEST_F(SequenceTest, CallbacksIntervalsJoinsAndInsertsKeepTimelineOrder) {
  Transform& other = scene().CreateObject("other")->transform();
  // The timeline is a at 0 to 0.2, the joined scale alongside it at 0 to 0.1, the gap up to 0.4,
  // then b at 0.4 to 0.6. The two inserts go to absolute times and do not move what was appended.
  Tween::NewSequence()
      .AppendCallback(Mark("at 0"))
      .Append(MoveX("a", 1, 0.2f))
      .Join(Tween::Scale(&other, 2.0f, 0.1f).OnComplete(Mark("joined done")))
      .AppendInterval(0.2f)
      .AppendCallback(Mark("after interval"))
      .Append(MoveX("b", 2, 0.2f))
      .Insert(0.5f, Tween::Scale(&other, 1.0f, 0.05f).OnStart(Mark("inserted start")))
      .InsertCallback(0.3f, Mark("at 0.3"))
      .OnComplete(Mark("sequence done"));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0", "a start"}));
  // The whole lasts 0.6 s, or 36 frames, so 61 frames in total leave room to spare.
  Frames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0", "a start", "joined done", "a done", "at 0.3", "after interval",
                                           "b start", "inserted start", "b done", "sequence done"}));
}

TEST_F(SequenceTest, DelayAndLoopsOfTheWholeSequence) {
  int loopsDone = 0;
  Sequence s = Tween::NewSequence()
                   .Append(MoveX("a", 1, 0.25f))
                   .Append(MoveX("b", 0, 0.25f))
                   .SetDelay(0.5f)
                   .SetLoops(2, LoopType::Restart)
                   .OnStepComplete([&] { ++loopsDone; });
  // One frame short of the 0.5 s delay, so not even the start callback of a has run.
  Frames(29);
  EXPECT_TRUE(log.empty());
  // Frame 45 is 0.75 s, which is 0.25 s past the delay: the end of a.
  Frames(16);
  EXPECT_NEAR(target.localPosition().x, 1.0f, 1e-3f);
  // Frame 60 ends the first 0.5 s loop. The delay is not repeated, so frame 69 is 0.15 s into a
  // again, and 0.15 / 0.25 gives 0.6.
  Frames(15);
  EXPECT_EQ(loopsDone, 1);
  Frames(9);  // 0.15 into the second loop
  EXPECT_NEAR(target.localPosition().x, 0.6f, 1e-3f);
  Frames(30);
  EXPECT_EQ(loopsDone, 2);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "b start", "b done", "a done", "b done"}))
      << "start callbacks run once; completion once per loop";
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  Tween::NewSequence().Append(MoveX("a", 1, 0.5f)).Append(MoveX("b", 3, 0.5f)).SetLoops(2, LoopType::Yoyo);
  Frames(75);  // 0.25 s into the way back: halfway back through b
  EXPECT_NEAR(target.localPosition().x, 2.0f, 1e-3f);
  // Frame 105 is 1.75 s, 0.75 s into the way back, so the timeline stands at 0.25 s: halfway
  // through a.
  Frames(30);
  EXPECT_NEAR(target.localPosition().x, 0.5f, 1e-3f);
  Frames(20);
  EXPECT_FLOAT_EQ(target.localPosition().x, 0.0f);
}

TEST_F(SequenceTest, LayoutIsFixedOnceItPlays) {
  skyhull_test::LogCapture warnings;
  TweenHandle playing = MoveX("playing", 1, 1.0f);
  Frames(1);
  Sequence s = Tween::NewSequence().Append(playing);
  EXPECT_TRUE(warnings.Contains("already started"));
  // The refused tween adds no time, so the sequence stays empty.
  EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
  s.Append(s);
  EXPECT_TRUE(warnings.Contains("cannot contain itself"));

  Sequence outer = Tween::NewSequence().Append(MoveX("x", 1, 0.5f));
  Sequence inner = Tween::NewSequence().Append(outer);
  outer.Append(inner);  // would make a cycle
  outer.AppendInterval(1.0f);
  // Once outer sits inside inner its layout is closed, so both the append of inner and the
  // interval are dropped and the two durations stay at 0.5.
  EXPECT_TRUE(warnings.Contains("inside another"));
  EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
  EXPECT_FLOAT_EQ(inner.Duration(), 0.5f);
  // One step starts inner, which closes its layout as well.
  Frames(1);
  // The earlier refusal already logged "already started"; without clearing, the check below would
  // pass on that old line.
  warnings.lines.clear();
  inner.AppendInterval(1.0f);
  EXPECT_TRUE(warnings.Contains("already started"));
  EXPECT_FLOAT_EQ(inner.Duration(), 0.5f);
}

TEST_F(SequenceTest, NestedTweensAreControlledThroughTheSequence) {
  skyhull_test::LogCapture warnings;
  TweenHandle child = MoveX("a", 1, 0.5f);
  Sequence s = Tween::NewSequence().Append(child);
  // Kill and Pause on a nested tween are refused with a warning, so the child stays active and
  // goes on playing when the sequence steps.
  child.Kill();
  child.Pause();
  EXPECT_TRUE(child.IsActive());
  EXPECT_TRUE(warnings.Contains("sequence"));
  Frames(15);
  EXPECT_TRUE(child.IsPlaying());
  s.Pause();
  // The child has no pause of its own here: its playing and active states follow the sequence's.
  EXPECT_FALSE(child.IsPlaying());
  s.Kill();
  EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, EndlessTweenInsideAndCompleteOfTheWhole) {
  Sequence s = Tween::NewSequence().Append(MoveX("a", 1, 0.5f).SetLoops(-1)).Append(MoveX("b", 2, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f) << "an endless tween plays once inside";
  // Jumps to the end without a frame being stepped, yet passes through both tweens in order, so
  // their start and completion callbacks still run.
  s.Complete();
  EXPECT_FLOAT_EQ(target.localPosition().x, 2.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "b start", "b done"}));
  EXPECT_FALSE(s.IsActive());
}

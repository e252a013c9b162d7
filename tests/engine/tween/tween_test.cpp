// Tweens on the virtual clock (frames of 1/60 s): durations, delays, easing, loops, pausing,
// the target kinds, and the controls of a handle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {

// Creates tweens through the Tween factory functions, steps the engine a counted number of frames
// and compares the target with the value worked out for that moment. Most expectations use a
// linear ease so that the fraction of time elapsed equals the fraction of the way covered. The
// fixture supplies one shared target, new for each test, while the handle returned by the factory
// is used to query and control the tween. A tween normally goes away on completion, so a handle's
// IsActive tells whether it is still held by the runner.
class TweenTest : public EngineTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  Transform& target = scene().CreateObject("target")->transform();
};

}  // namespace

TEST_F(TweenTest, ReachesItsEndAfterItsDurationAndIsGone) {
  int completed = 0;
  TweenHandle t = Tween::Scale(&target, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_FLOAT_EQ(target.localScale().x, 1.0f) << "nothing moves before the first step";
  // 15 frames are 0.25 s, half of the duration, so the scale is halfway from 1 to 2.
  Frames(15);
  EXPECT_NEAR(target.localScale().x, 1.5f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
  Frames(15);
  EXPECT_EQ(target.localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  // Extra frames past the end show that the completion callback does not fire again.
  Frames(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Tween::LocalMove(&target, {4, 0, 0}, 1.0f);
  // OutQuad gives 0.75 at half time, and 0.75 of 4 is 3; a linear default would give 2.
  Frames(30);
  EXPECT_NEAR(target.localPosition().x, 3.0f, 1e-3f);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsTakenWhenItEnds) {
  std::vector<int64_t> startFrames;
  Tween::ScaleX(&target, 3.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] {
    startFrames.push_back(engine.clock().frameCount());
  });
  Frames(10);
  target.localScale({2, 1, 1});  // moved during the delay: the tween starts from here
  // Completes the 15 frames of the 0.25 s delay, and the start callback fires on that very frame.
  Frames(5);
  ASSERT_EQ(startFrames.size(), 1u);
  // Halfway from 2 to 3 is 2.5. A start value taken at creation would be 1 and would give 2 here.
  Frames(15);
  EXPECT_NEAR(target.localScale().x, 2.5f, 1e-3f);
  EXPECT_FLOAT_EQ(target.localScale().y, 1.0f) << "one axis only";
  Frames(15);
  EXPECT_FLOAT_EQ(target.localScale().x, 3.0f);
}

TEST_F(TweenTest, LoopKindsRepeatAsNamed) {
  struct Case {
    LoopType type;
    float atQuarterOfEachLoop[3];
    float end;
  };
  const Case cases[] = {
      {LoopType::Restart, {0.25f, 0.25f, 0.25f}, 1.0f},
      {LoopType::Yoyo, {0.25f, 0.75f, 0.25f}, 1.0f},
      {LoopType::Incremental, {0.25f, 1.25f, 2.25f}, 3.0f},
  };
  for (const Case& c : cases) {
    // The start value is read from the target, and the previous case left it at its own end, so it
    // has to go back to zero first.
    target.localPosition({0, 0, 0});
    int steps = 0;
    TweenHandle t = Tween::LocalMove(&target, {1, 0, 0}, 0.4f)
                        .SetEase(Ease::Linear)
                        .SetLoops(3, c.type)
                        .OnStepComplete([&] { ++steps; });
    for (int loop = 0; loop < 3; ++loop) {
      // A loop lasts 0.4 s, or 24 frames. Six frames reach the first quarter, and 24 more land on
      // the same quarter of the next loop.
      Frames(loop == 0 ? 6 : 24);
      EXPECT_NEAR(target.localPosition().x, c.atQuarterOfEachLoop[loop], 1e-3f)
          << "type " << static_cast<int>(c.type) << " loop " << loop;
    }
    // 54 of the 72 frames are used up by now, so 60 more run well past the end. Yoyo ends at 1
    // because its third pass goes forward again, and Incremental ends at 3 because each loop
    // starts where the last one stopped.
    Frames(60);
    EXPECT_NEAR(target.localPosition().x, c.end, 1e-5f);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  bool completed = false;
  TweenHandle t = Tween::Scale(&target, 2.0f, 0.2f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  Frames(600);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(completed);
  // 600 frames are 10 s, and 10 / 0.2 gives 50 loops.
  EXPECT_EQ(t.CompletedLoops(), 50);
  EXPECT_TRUE(std::isinf(t.Duration()));
  t.Complete();  // endless: there is no end to jump to
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, ZeroLoopsPlayOnce) {
  TweenHandle t = Tween::Scale(&target, 2.0f, 0.1f).SetLoops(0);
  // 0.1 s takes 6 frames; a zero loop count that meant endless would leave the tween active after
  // the seventh.
  Frames(7);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  TweenHandle t = Tween::LocalMove(&target, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // Paused frames do not count toward the duration: 15 before and 15 after the pause still make up
  // the full 0.5 s.
  Frames(30);
  EXPECT_NEAR(target.localPosition().x, 0.5f, 1e-4f);
  t.PlayForward();
  Frames(15);
  EXPECT_FLOAT_EQ(target.localPosition().x, 1.0f);
}

TEST_F(TweenTest, TimeScaleAppliesUnlessIgnored) {
  Transform& other = scene().CreateObject("other")->transform();
  Tween::LocalMove(&target, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Tween::LocalMove(&other, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetIgnoreTimeScale();
  // With time stopped, the first tween gains nothing, while the second one runs on unscaled time
  // and is halfway after 15 frames.
  engine.clock().timeScale(0.0f);
  Frames(15);
  EXPECT_FLOAT_EQ(target.localPosition().x, 0.0f);
  EXPECT_NEAR(other.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RotationToTakesTheShortWayAndByTurnsAboutOwnAxes) {
  target.eulerAngles({0, 350, 0});
  Tween::Rotate(&target, {0, 10, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  float yaw = target.eulerAngles().y;
  // The yaw may read as just above 0 or just below 360 at this point, so the distance to the
  // nearer of the two is compared.
  EXPECT_NEAR(std::fmin(yaw, 360.0f - yaw), 0.0f, 1e-2f) << "through 0, not through 180: " << yaw;
  Frames(15);
  EXPECT_NEAR(target.eulerAngles().y, 10.0f, 1e-2f);

  Transform& spinner = scene().CreateObject("spinner")->transform();
  spinner.localEulerAngles({90, 0, 0});
  // 720 degrees ends at the same orientation it starts from, so blending between start and end
  // rotations would show no motion. The turn has to be carried as an angle.
  Tween::RotateBy(&spinner, {0, 0, 720}, 1.0f).SetEase(Ease::Linear);
  Frames(15);  // a quarter: 180 degrees about its own (pitched) z
  // The extra turn is multiplied on the right, which applies it about the spinner's own axes; on
  // the left it would turn about the parent's z.
  Quaternion expected = Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, 180);
  EXPECT_TRUE(spinner.localRotation() == expected);
  Frames(45);
  EXPECT_TRUE(spinner.localRotation() == Quaternion::Euler(90, 0, 0)) << "two full turns";
}

TEST_F(TweenTest, PlainValuesOfEachKind) {
  float f = 0;
  int32_t i = 0;
  // Near 1e12 neighbouring floats lie 65536 apart, so a tween that passed this value through float
  // would lose the whole span of 1000. The exact halfway check below guards against that.
  int64_t big = 1'000'000'000'000;
  Vector2 v2;
  Color c = Color::black();
  Tween::To<float>([&] { return f; }, [&](float v) { f = v; }, 10.0f, 0.5f).SetEase(Ease::Linear);
  Tween::To<int32_t>([&] { return i; }, [&](int32_t v) { i = v; }, 10, 0.5f).SetEase(Ease::Linear);
  Tween::To<int64_t>([&] { return big; }, [&](int64_t v) { big = v; }, 1'000'000'001'000, 0.5f).SetEase(Ease::Linear);
  Tween::To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(2, 4), 0.5f).SetEase(Ease::Linear);
  Tween::To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(f, 5.0f, 1e-3f);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(big, 1'000'000'000'500);
  EXPECT_EQ(v2, Vector2(1, 2));
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  Frames(15);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(big, 1'000'000'001'000);
}

TEST_F(TweenTest, RendererMaterialAndCameraTargets) {
  auto* sprite = scene().CreateObject("sprite")->AddComponent<SpriteRenderer>();
  sprite->color({1, 0, 0, 1});
  auto material = std::make_shared<Material>();
  // The colour is set beforehand because Fade changes the alpha alone and takes the other channels
  // from what is there.
  material->SetColor("_TintColor", {0, 1, 0, 1});
  auto* camera = scene().CreateObject("cam")->AddComponent<Camera>();
  Tween::Fade(sprite, 0.0f, 0.5f);
  Tween::Fade(material, "_TintColor", 0.5f, 0.5f);
  Tween::FieldOfView(camera, 30.0f, 0.5f);
  Frames(30);
  EXPECT_EQ(sprite->color(), Color(1, 0, 0, 0)) << "alpha only";
  EXPECT_EQ(material->GetColor("_TintColor"), Color(0, 1, 0, 0.5f));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.0f);

  // Started after the fade has finished, so that two tweens do not write the same colour. Unlike
  // Fade it drives the whole colour, bringing the alpha back from 0 too.
  Tween::Tint(sprite, Color::blue(), 0.5f);
  Frames(30);
  EXPECT_EQ(sprite->color(), Color::blue());
}

TEST_F(TweenTest, RestartReplaysFromTheStartValues) {
  // Without auto-kill the finished tween stays with the runner, which is what lets Restart work
  // after the end.
  TweenHandle t = Tween::LocalMove(&target, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
  Frames(40);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive()) << "kept without auto-kill";
  t.Restart();
  // Restart writes the start value back at once, before another frame is stepped.
  EXPECT_FLOAT_EQ(target.localPosition().x, 0.0f);
  Frames(15);
  EXPECT_NEAR(target.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, NullTargetsAndEmptyHandlesDoNothing) {
  skyhull_test::LogCapture log;
  // A null target yields an empty handle and a log line naming the call, rather than a tween that
  // fails later.
  TweenHandle t = Tween::Scale(nullptr, 2.0f, 1.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(log.Contains("Tween.Scale"));
  TweenHandle empty;
  // Setters on an empty handle still return something to chain on, so call sites need no check.
  empty.SetEase(Ease::InQuad).SetLoops(3).OnComplete([] {});
  empty.Pause();
  empty.Kill(true);
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_EQ(empty.Elapsed(), 0.0f);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

// GameTweenBase with DoMove, DoRotation and DoScale: set-up from the fields, enable and disable,
// Play and Stop, the designer hooks, and TweenExtensions' lookups.
#include "framework/tween/game_tween_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/do_tweens.h"
#include "framework/tween/tween_extensions.h"
#include "support/engine_fixture.h"

using engine::Vector3;

namespace {

// Exercises tween components from set-up to their end, reading the object's transform after a
// known number of frames. Make builds a UI object with a linear tween of 0.5 s, which is 30
// frames, so frame 15 is the halfway point in most checks. Waking or enabling the component sets
// up its tween, Play sets it up again or starts it, and Stop or disabling ends it. The public anim
// handle shows which state the tween is in.
class GameTweenBaseTest : public skyhull_test::EngineTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  // A UI object with a tween component whose fields are set before it wakes, as a template does.
  template <class T, class F>
  T* Make(F configure) {
    // Holds back waking until the function returns. Without it the component would set itself up
    // inside AddComponent, before configure has filled in the fields.
    engine::Scene::BuildScope scope(scene());
    // Each call replaces ui, so a test that makes two objects must keep its own reference to the
    // first.
    ui = scene().CreateObject<engine::RectTransform>("ui");
    T* t = ui->AddComponent<T>();
    t->time = 0.5f;
    t->curveType = CurveType::TweenCurve;
    t->tweenCurve = engine::Ease::Linear;
    configure(*t);
    return t;
  }
  engine::SceneObject* ui = nullptr;
};

}  // namespace

TEST_F(GameTweenBaseTest, FieldsAtCreation) {
  // Built without a scene object, so these are the plain initial values. Waking may change them,
  // as it does with a loopCount of 0.
  DoMove m;
  EXPECT_EQ(m.time, 0.0f);
  EXPECT_EQ(m.delay, 0.0f);
  EXPECT_TRUE(m.playOnAwake);
  EXPECT_FALSE(m.loop);
  EXPECT_EQ(m.loopCount, 1);
  EXPECT_EQ(m.loopType, engine::LoopType::Restart);
  EXPECT_EQ(m.space, Space::Local);
  EXPECT_TRUE(m.itsLocation);
  EXPECT_EQ(m.startValue, Vector3(0, 0, 0));
  EXPECT_EQ(m.endValue, Vector3(0, 0, 0));
  EXPECT_EQ(m.curveType, CurveType::None);
  EXPECT_EQ(m.tweenCurve, engine::Ease::Default);
  EXPECT_FALSE(m.animCurve.has_value());
  EXPECT_FALSE(m.anim.IsActive());
}

TEST_F(GameTweenBaseTest, MovesOnEnableAndRaisesTheHooks) {
  std::vector<std::string> log;
  int updates = 0;
  DoMove* move = Make<DoMove>([&](DoMove& m) {
    m.endValue = {10, 0, 0};
    m.onStart.AddListener([&] { log.push_back("start"); });
    m.onUpdate.AddListener([&] { ++updates; });
    m.onComplete.AddListener([&] { log.push_back("complete"); });
  });
  // Raised during set-up, before any frame has run.
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  Frames(15);
  EXPECT_NEAR(ui->transform().localPosition().x, 5.0f, 1e-3f);
  Frames(15);
  EXPECT_FLOAT_EQ(ui->transform().localPosition().x, 10.0f);
  // One update for each frame, the completing one included.
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
  EXPECT_FALSE(move->anim.IsActive());
}

TEST_F(GameTweenBaseTest, NotLocatedPutsTheObjectAtTheStartEachTime) {
  DoMove* move = Make<DoMove>([](DoMove& m) {
    m.itsLocation = false;
    m.startValue = {-4, 2, 0};
    m.endValue = {4, 2, 0};
  });
  // The start value is applied as an anchored position, which only a RectTransform has.
  auto* rect = dynamic_cast<engine::RectTransform*>(&ui->transform());
  EXPECT_EQ(rect->anchoredPosition3D(), Vector3(-4, 2, 0));
  Frames(40);
  EXPECT_FLOAT_EQ(rect->localPosition().x, 4.0f);
  move->enabled(false);
  move->enabled(true);
  EXPECT_EQ(rect->anchoredPosition3D(), Vector3(-4, 2, 0)) << "again at the next start";
  // The placement is itself a listener on onStart, and the test adds none of its own. Adding it
  // again at every start would make this count grow.
  EXPECT_EQ(move->onStart.listenerCount(), 1u) << "one placement listener, however often it starts";
}

TEST_F(GameTweenBaseTest, LoopCountZeroLoopsForever) {
  DoScale* scale = Make<DoScale>([](DoScale& s) {
    s.loop = true;
    s.loopCount = 0;
    s.loopType = engine::LoopType::Yoyo;
    s.endValue = {2, 2, 2};
  });
  // Set-up turns 0 into -1, the value that stands for endless looping.
  EXPECT_EQ(scale->loopCount, -1);
  Frames(600);
  EXPECT_TRUE(scale->anim.IsPlaying());
  // 600 frames are 10 s, and 10 / 0.5 gives 20 finished loops.
  EXPECT_EQ(scale->anim.CompletedLoops(), 20);
}

TEST_F(GameTweenBaseTest, NotPlayingOnAwakeWaitsForPlay) {
  int starts = 0;
  DoMove* move = Make<DoMove>([&](DoMove& m) {
    m.playOnAwake = false;
    m.endValue = {1, 0, 0};
    m.onStart.AddListener([&] { ++starts; });
  });
  // The tween already exists but is paused, so the 30 frames that follow leave the object where it
  // is.
  EXPECT_TRUE(move->anim.IsActive());
  Frames(30);
  EXPECT_FLOAT_EQ(ui->transform().localPosition().x, 0.0f);
  move->Play();
  EXPECT_EQ(starts, 2) << "set up when enabled, and again by Play";
  Frames(30);
  EXPECT_FLOAT_EQ(ui->transform().localPosition().x, 1.0f);
  move->Play();  // the tween is gone: it is set up afresh
  EXPECT_EQ(starts, 3);
  EXPECT_TRUE(move->anim.IsPlaying());
}

TEST_F(GameTweenBaseTest, WorldMoveCanBePausedStoppedAndKilled) {
  DoMove* move = Make<DoMove>([](DoMove& m) {
    m.space = Space::World;
    m.endValue = {0, 8, 0};
    m.delay = 0.1f;
  });
  // Six frames for the 0.1 s delay, then half of the 30 frames of movement: 8 / 2 = 4.
  Frames(6 + 15);
  EXPECT_NEAR(ui->transform().position().y, 4.0f, 1e-3f);
  move->anim.Pause();
  Frames(10);
  EXPECT_NEAR(ui->transform().position().y, 4.0f, 1e-3f);
  move->Stop();
  EXPECT_TRUE(move->anim.IsActive()) << "Stop leaves a paused tween alone";
  move->anim.Play();
  // Now that it is playing, Stop kills it on the spot without jumping to the end value, so y stays
  // at 4 in the frames below.
  move->Stop();
  EXPECT_FALSE(move->anim.IsActive());
  Frames(30);
  EXPECT_NEAR(ui->transform().position().y, 4.0f, 1e-3f);

  move->Play();
  Frames(5);
  move->gameObject().SetActive(false);
  EXPECT_FALSE(move->anim.IsActive()) << "disabling kills it";
}

TEST_F(GameTweenBaseTest, RotationToInWorldAndByInLocal) {
  Make<DoRotation>([](DoRotation& r) {
    r.space = Space::World;
    r.endValue = {0, 90, 0};
  });
  // Taken before the second Make points ui at another object.
  engine::Transform& w = ui->transform();
  Make<DoRotation>([](DoRotation& r) { r.endValue = {0, 0, 450}; });
  engine::Transform& l = ui->transform();
  Frames(30);
  EXPECT_NEAR(w.eulerAngles().y, 90.0f, 1e-2f);
  // In local space the value is an amount to turn by, and 450 - 360 leaves 90.
  EXPECT_NEAR(l.localEulerAngles().z, 90.0f, 1e-2f) << "450 degrees about its own z";
}

TEST_F(GameTweenBaseTest, PlainTransformMakesNoTween) {
  engine::SceneObject* plain = scene().CreateObject("plain");
  auto* scale = plain->AddComponent<DoScale>();
  int starts = 0;
  scale->onStart.AddListener([&] { ++starts; });
  // The tween needs a RectTransform. On a plain transform Play does nothing, and onStart stays
  // silent too.
  scale->Play();
  EXPECT_FALSE(scale->anim.IsActive());
  EXPECT_EQ(starts, 0);
}

TEST_F(GameTweenBaseTest, ExtensionsFindTheTweenComponents) {
  DoMove* move = Make<DoMove>([](DoMove&) {});
  DoScale* scale = ui->AddComponent<DoScale>();
  EXPECT_EQ(TweenExtensions::GetTween(&ui->transform()), move);
  // Components come in the order they were added, and GetTween gives the first of them.
  EXPECT_EQ(TweenExtensions::GetTweens(&ui->transform()), (std::vector<GameTweenBase*>{move, scale}));
  EXPECT_EQ(TweenExtensions::GetTween(&scene().CreateObject("none")->transform()), nullptr);
  EXPECT_EQ(TweenExtensions::GetTween(nullptr), nullptr);
  EXPECT_TRUE(TweenExtensions::GetTweens(nullptr).empty());
}

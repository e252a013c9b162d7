// TweenManager recipes on the virtual clock (frames of 1/60 s).
#include "framework/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/common/xdebug.h"
#include "support/engine_fixture.h"

using engine::Vector3;

namespace {

// Plays ready-made tween recipes on a target and samples scale, position or alpha at the frames
// where one phase should hand over to the next. Durations turn into frame counts at 60 a second,
// so 0.2 s is 12 frames. Recipes run under an id, either the target's own or one the caller
// passes, and that id is how a looping recipe is found and killed. The count of active tweens
// shows whether anything was left behind.
class TweenManagerTest : public skyhull_test::EngineTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  engine::Transform& target = scene().CreateObject("target")->transform();
};

}  // namespace

TEST_F(TweenManagerTest, BreatheOnceGrowsShrinksAndStops) {
  engine::Sequence s = TweenManager::PlayBreatheAnim(&target, 1.2f, 1.0f, 0.2f, false);
  EXPECT_EQ(s.id(), engine::TweenId(target.id()));
  // 0.2 s of growing; the same again for shrinking ends the sequence at frame 24.
  Frames(12);
  EXPECT_NEAR(target.localScale().x, 1.2f, 1e-4f);
  EXPECT_NEAR(target.localScale().z, 1.2f, 1e-4f);
  Frames(12);
  EXPECT_EQ(target.localScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(s.IsActive());
  Frames(5);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenManagerTest, LoopingBreatheGoesOnUntilItsIdIsKilled) {
  TweenManager::PlayBreatheAnim(&target, 1.5f, 0.5f, 1.0f, 0.3f, true);
  Frames(30);
  EXPECT_NEAR(target.localScale().x, 1.5f, 1e-4f);
  // This overload takes separate times: 30 frames up for 0.5 s, then 18 down for 0.3 s.
  Frames(18);
  EXPECT_NEAR(target.localScale().x, 1.0f, 1e-4f);
  Frames(60);
  EXPECT_TRUE(engine.tweens().IsTweening(target.id()));
  // More than a full cycle later there is still one tween, so looping does not pile up new ones.
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  EXPECT_EQ(engine.tweens().Kill(target.id()), 1);
  Frames(2);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);

  // Destroying the object ends the loop silently too.
  TweenManager::PlayBreatheAnim(&target, 2.0f, 1.0f, 0.1f, true);
  // Three of the six growing frames, so the object disappears in the middle of a phase.
  Frames(3);
  scene().Destroy(&target.gameObject());
  Frames(30);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenManagerTest, KillInfoUnfoldsStaysAndFolds) {
  // Starts from another size to show that the recipe sets the scale itself.
  target.localScale({2, 2, 2});
  TweenManager::PlayKillInfoAnim(&target, 0.2f, 0.5f);
  EXPECT_EQ(target.localScale(), Vector3(1, 0, 1)) << "at once";
  Frames(12);
  EXPECT_FLOAT_EQ(target.localScale().y, 1.0f);
  // Unfolding ends on frame 12 and the 30 frames of staying on frame 42, so frame 41 is still at
  // full height. Folding takes 12 more and is over on frame 54, where the next check looks.
  Frames(29);
  EXPECT_FLOAT_EQ(target.localScale().y, 1.0f) << "staying";
  Frames(13);
  EXPECT_FLOAT_EQ(target.localScale().y, 0.0f);
  EXPECT_FLOAT_EQ(target.localScale().x, 1.0f);
}

TEST_F(TweenManagerTest, TipTextRisesAndFades) {
  engine::SceneObject* tip = scene().CreateObject<engine::RectTransform>("tip");
  auto* rect = dynamic_cast<engine::RectTransform*>(&tip->transform());
  ASSERT_NE(rect, nullptr);
  auto* text = tip->AddComponent<engine::Text>();
  rect->anchoredPosition({10, 20});
  TweenManager::PlayTipTextAnim(rect, 0.5f);
  // The text jumps up by 50 at once, from 20 to 70, and then climbs another 100 during the 0.5 s
  // while it fades.
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(10, 70));
  Frames(30);
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(10, 170));
  EXPECT_FLOAT_EQ(text->color().a, 0.0f);

  // On a plain transform without a text the recipe still makes its (empty) sequence.
  EXPECT_FLOAT_EQ(TweenManager::PlayTipTextAnim(&target, 0.5f).Duration(), 0.0f);
}

TEST_F(TweenManagerTest, TipTextTwoPopsThenCallsBack) {
  int called = 0;
  TweenManager::PlayTipTextAnimTwo(&target, [&] { ++called; });
  Frames(6);
  EXPECT_NEAR(target.localScale().x, 1.5f, 1e-4f);
  Frames(18);
  EXPECT_NEAR(target.localScale().x, 0.4f, 1e-4f);
  // Brings the total to 71 frames. The callback is due on frame 72, 1.2 s after the start, so it
  // is checked on both sides of that frame.
  Frames(47);
  EXPECT_EQ(called, 0);
  Frames(1);
  EXPECT_EQ(called, 1);
  EXPECT_FLOAT_EQ(target.localScale().x, 1.0f);
}

TEST_F(TweenManagerTest, BreatheColorCyclesTheSpriteAlpha) {
  auto* sprite = target.gameObject().AddComponent<engine::SpriteRenderer>();
  TweenManager::PlayBreatheColor(sprite, 1.0f, 0.2f, 0.5f, 0.5f, 42);
  // Half a second down to 0.2, then half a second back up to 1. The third block repeats the first,
  // which shows the loop.
  Frames(30);
  EXPECT_NEAR(sprite->color().a, 0.2f, 1e-4f);
  Frames(30);
  EXPECT_NEAR(sprite->color().a, 1.0f, 1e-4f);
  Frames(30);
  EXPECT_NEAR(sprite->color().a, 0.2f, 1e-4f) << "again, with the same values";
  EXPECT_EQ(engine.tweens().Kill(42), 1);
}

TEST_F(TweenManagerTest, BreatheAlphaNeedsATintColor) {
  struct ChannelOn {
    ChannelOn() { XDebug::SetLogActive(0x80000000u); }
    // The log setting is shared by the whole program, so it is reset on leaving the scope, even
    // when the test returns early.
    ~ChannelOn() { XDebug::Reset(); }
  } channel;
  skyhull_test::LogCapture log(engine::LogLevel::Debug);
  auto* trail = target.gameObject().AddComponent<engine::TrailRenderer>();
  EXPECT_FALSE(TweenManager::PlayBreatheAlpha(trail, 1, 0, 0.5f, 0.5f, 9).IsActive()) << "no material";
  trail->material(std::make_shared<engine::Material>());
  // A material without the tint colour also gives an inactive sequence, but this case leaves a
  // message in the log.
  EXPECT_FALSE(TweenManager::PlayBreatheAlpha(trail, 1, 0, 0.5f, 0.5f, 9).IsActive());
  EXPECT_TRUE(log.Contains("No _TintColor"));
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenManagerTest, BreatheAlphaFadesAndPutsTheTintBackWhenKilled) {
  auto* trail = target.gameObject().AddComponent<engine::TrailRenderer>();
  auto material = std::make_shared<engine::Material>();
  material->SetColor("_TintColor", {1, 0, 0, 1});
  trail->material(material);
  TweenManager::PlayBreatheAlpha(trail, 0.8f, 0.1f, 0.5f, 0.5f, 9);
  Frames(30);
  EXPECT_NEAR(material->GetColor("_TintColor").a, 0.1f, 1e-4f);
  Frames(30);
  // The fade itself would end at 0.8 here; 0.5 is the alpha that the kill puts back.
  EXPECT_NEAR(material->GetColor("_TintColor").a, 0.5f, 1e-4f) << "completion kills it: the tint is put back";
  Frames(30);
  EXPECT_NEAR(material->GetColor("_TintColor").a, 0.1f, 1e-4f) << "and the recipe starts again";
  EXPECT_EQ(engine.tweens().Kill(9), 1);
  // Killing by id puts back the same colour: red as it was set, with alpha at 0.5 rather than the
  // 1 given above.
  EXPECT_EQ(material->GetColor("_TintColor"), engine::Color(1, 0, 0, 0.5f));
}

TEST_F(TweenManagerTest, ScaleBigSmallOnceAndAfterAStay) {
  engine::Transform& stay = scene().CreateObject("stay")->transform();
  TweenManager::PlayScaleBigSmall(&target, 2.0f, 0.5f, 0.2f, 0.3f, 1);
  TweenManager::PlayScaleBigSmallStay(&stay, 2.0f, 0.5f, 0.2f, 0.3f, 1.0f, 2);
  Frames(12);
  EXPECT_NEAR(target.localScale().x, 2.0f, 1e-4f);
  Frames(18);
  EXPECT_NEAR(target.localScale().x, 0.5f, 1e-4f);
  // A recipe that plays once gives up its id when it ends.
  EXPECT_FALSE(engine.tweens().IsTweening(1));
  EXPECT_FLOAT_EQ(stay.localScale().x, 1.0f) << "still waiting";
  // The first 30 frames finish the 1 s wait, half of which had passed, and 12 more reach the big
  // size on frame 72.
  Frames(30 + 12);
  EXPECT_NEAR(stay.localScale().x, 2.0f, 1e-4f);
  Frames(18);
  EXPECT_NEAR(stay.localScale().x, 0.5f, 1e-4f);
}

TEST_F(TweenManagerTest, NullTargetsMakeNothing) {
  // A null target still returns a sequence object that can be asked for its state, and even a
  // looping recipe registers no tween.
  EXPECT_FALSE(TweenManager::PlayBreatheAnim(nullptr, 1.2f, 1, 0.2f, true).IsActive());
  EXPECT_FALSE(TweenManager::PlayKillInfoAnim(nullptr, 1, 1).IsActive());
  EXPECT_FALSE(TweenManager::PlayBreatheColor(nullptr, 1, 0, 1, 1, 3).IsActive());
  EXPECT_FALSE(TweenManager::PlayBreatheAlpha(nullptr, 1, 0, 1, 1, 3).IsActive());
  EXPECT_FALSE(TweenManager::PlayScaleBigSmallStay(nullptr, 1, 0, 1, 1, 1, 3).IsActive());
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

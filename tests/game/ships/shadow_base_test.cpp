// Ground shadows: following their targets through the shared late walk, across disabling,
// parents, foreign moves, destroyed targets and scene clears.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/ships/shadow_base.h"
#include "support/engine_fixture.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Pairs a shadow with a target and checks the rule that binds them: the shadow takes the target's
// x, z and rotation, while its y is its own Height whatever the target's altitude. Init places a
// shadow at once; after that the updater moves it during engine.Step, so tests change a target,
// step one frame and then call ExpectFollows.
class ShadowBaseTest : public skyhull_test::EngineTest {
 protected:
  ShadowBase* MakeShadow(Transform* target, float height = 0.05f) {
    SceneObject* o = scene().CreateObject("Shadow");
    auto* s = o->AddComponent<ShadowBase>();
    // Height has to be set before Init, which already uses it to place the shadow.
    s->Height = height;
    s->Init(target);
    return s;
  }
  Transform* MakeTarget(Vector3 at) {
    Transform* t = &scene().CreateObject("Plane")->transform();
    t->position(at);
    return t;
  }
  static void ExpectFollows(const ShadowBase& s, const Transform& target) {
    Vector3 p = target.position();
    Vector3 at = s.transform().position();
    EXPECT_FLOAT_EQ(at.x, p.x);
    EXPECT_FLOAT_EQ(at.y, s.Height);
    EXPECT_FLOAT_EQ(at.z, p.z);
    EXPECT_TRUE(s.transform().rotation() == target.rotation());
    // targetPos() is the place the shadow was put, with Height as its y, and not the target's own
    // position.
    EXPECT_EQ(s.targetPos(), at);
  }
};

TEST_F(ShadowBaseTest, FollowsItsTargetAtItsHeightEachFrame) {
  Transform* target = MakeTarget({1, 4, 2});
  target->localScale({2, 2, 2});
  ShadowBase* s = MakeShadow(target, 0.1f);
  ExpectFollows(*s, *target);  // placed by Init already
  // The shadow is scaled to 0.8 of its target: 2 gives 1.6.
  EXPECT_EQ(s->transform().localScale(), Vector3(1.6f, 1.6f, 1.6f));
  for (int i = 0; i < 3; ++i) {
    // In the first pass the target goes from (1, 4, 2) to (1.5, 5, 1), so the shadow belongs at
    // (1.5, 0.1, 1): the climb must not show.
    target->position(target->position() + Vector3(0.5f, 1, -1));
    target->rotation(Quaternion::Euler(10.0f * i, 30.0f * i, 0));
    engine.Step();
    ExpectFollows(*s, *target);
  }
}

TEST_F(ShadowBaseTest, FollowsATargetMovedOnlyThroughItsParent) {
  Transform* parent = MakeTarget({0, 0, 0});
  Transform* target = &scene().CreateObject("Child", parent)->transform();
  target->localPosition({1, 2, 3});
  ShadowBase* s = MakeShadow(target);
  engine.Step();
  // Only the parent changes; the target's local position stays (1, 2, 3). A check of the target's
  // local values alone would miss this move.
  parent->position({5, 0, -5});
  parent->rotation(Quaternion::Euler(0, 90, 0));
  engine.Step();
  ExpectFollows(*s, *target);
}

TEST_F(ShadowBaseTest, PutsBackAShadowMovedByAnythingElse) {
  Transform* target = MakeTarget({3, 1, 3});
  ShadowBase* s = MakeShadow(target);
  engine.Step();
  // The target stands still here, so skipping shadows whose target has not moved would leave this
  // one astray.
  s->transform().position({-9, -9, -9});
  engine.Step();
  ExpectFollows(*s, *target);
}

TEST_F(ShadowBaseTest, DisabledShadowsStayAndTheRestKeepFollowing) {
  std::vector<Transform*> targets;
  std::vector<ShadowBase*> shadows;
  for (int i = 0; i < 5; ++i) {
    targets.push_back(MakeTarget({static_cast<float>(i), 1, 0}));
    shadows.push_back(MakeShadow(targets.back()));
  }
  engine.Step();
  // The two ways to switch a shadow off, by its object and by its component, must both take it out
  // of the walk without disturbing its neighbours.
  shadows[1]->gameObject().SetActive(false);
  shadows[3]->enabled(false);
  // Every target moves from z = 0 to z = 7, so a shadow still at 0 is one that was left out.
  for (Transform* t : targets) t->position(t->position() + Vector3(0, 0, 7));
  engine.Step();
  for (int i : {0, 2, 4}) ExpectFollows(*shadows[i], *targets[i]);
  for (int i : {1, 3}) EXPECT_FLOAT_EQ(shadows[i]->transform().position().z, 0.0f);

  shadows[1]->gameObject().SetActive(true);
  shadows[3]->enabled(true);
  // One frame is enough to catch up with a move made while the shadow was off.
  engine.Step();
  for (int i = 0; i < 5; ++i) ExpectFollows(*shadows[i], *targets[i]);
}

TEST_F(ShadowBaseTest, RetargetingAndLosingTheTargetAreSafe) {
  Transform* first = MakeTarget({1, 1, 1});
  Transform* second = MakeTarget({8, 1, 8});
  ShadowBase* s = MakeShadow(first);
  engine.Step();
  s->Init(second);
  ExpectFollows(*s, *second);  // at once, not a frame later

  scene().Destroy(&second->gameObject());
  engine.Step();
  engine.Step();
  // The target reads as null once its object is destroyed, and the shadow then keeps its last
  // place.
  EXPECT_EQ(s->Target.Get(), nullptr);
  EXPECT_FLOAT_EQ(s->transform().position().x, 8.0f);  // stays where it was last put

  // Init takes null as no target, and leaves the position alone.
  s->Init(nullptr);
  engine.Step();
  EXPECT_FLOAT_EQ(s->transform().position().x, 8.0f);
}

TEST_F(ShadowBaseTest, ShadowsMadeAfterASceneClearFollow) {
  MakeShadow(MakeTarget({1, 1, 1}));
  engine.Step();
  scene().Clear();
  engine.Step();
  // Asserted because the next line reads through the pointer. Clearing the scene must leave the
  // updater with no shadows on its list.
  ASSERT_NE(ShadowUpdater::Get(), nullptr);
  EXPECT_EQ(ShadowUpdater::Get()->count(), 0u);

  Transform* target = MakeTarget({2, 2, 2});
  ShadowBase* s = MakeShadow(target);
  // The shadow is on the list as soon as it is made, before any frame runs.
  EXPECT_EQ(ShadowUpdater::Get()->count(), 1u);
  target->position({4, 2, 4});
  engine.Step();
  ExpectFollows(*s, *target);
}

// Every engine gets its own updater: one from a finished engine is never used.
TEST(ShadowUpdater, IsMadeAfreshForEachEngine) {
  for (int round = 0; round < 2; ++round) {
    // The engine lives for one round only, so the second round runs after the first engine is
    // gone.
    engine::Engine e(skyhull_test::HeadlessOptions());
    Transform* target = &e.scene().CreateObject("Plane")->transform();
    auto* s = e.scene().CreateObject("Shadow")->AddComponent<ShadowBase>();
    s->Init(target);
    // Moved after Init, so the x of 3 can only come from the walk in Step.
    target->position({3, 1, 3});
    e.Step();
    EXPECT_FLOAT_EQ(s->transform().position().x, 3.0f);
    // A count of 1 in the second round too shows that nothing was carried over from the first.
    EXPECT_EQ(ShadowUpdater::Get()->count(), 1u);
  }
}

}  // namespace

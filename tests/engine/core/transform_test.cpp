// Transform: world/local conversions down the hierarchy, directions, sibling order, reparenting.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(EngineTest, TransformDirectionsFollowYawClockwiseFromAbove) {
  Transform& t = scene().CreateObject("ship")->transform();
  struct Case {
    float yaw;
    Vector3 forward, right;
  };
  for (const Case& c : {Case{0, {0, 0, 1}, {1, 0, 0}}, Case{90, {1, 0, 0}, {0, 0, -1}},
                        Case{180, {0, 0, -1}, {-1, 0, 0}}, Case{270, {-1, 0, 0}, {0, 0, 1}}}) {
    t.eulerAngles({0, c.yaw, 0});
    ExpectNear(t.forward(), c.forward);
    ExpectNear(t.right(), c.right);
    ExpectNear(t.up(), {0, 1, 0});
    EXPECT_NEAR(t.eulerAngles().y, c.yaw, 1e-3f);
  }
  t.eulerAngles({0, -90, 0});
  EXPECT_NEAR(t.eulerAngles().y, 270.0f, 1e-3f) << "read back in [0, 360)";
}

TEST_F(EngineTest, TransformWorldAndLocalThroughParents) {
  Transform& host = scene().CreateObject("host")->transform();
  host.position({10, 0, 5});
  host.eulerAngles({0, 90, 0});
  host.localScale({2, 2, 2});
  Transform& child = scene().CreateObject("child", &host)->transform();
  child.localPosition({0, 0, 1});  // one unit in front of the host, scaled by 2
  ExpectNear(child.position(), {12, 0, 5});
  ExpectNear(host.TransformPoint({0, 0, 1}), {12, 0, 5});
  ExpectNear(host.InverseTransformPoint({12, 0, 5}), {0, 0, 1});
  ExpectNear(host.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(host.TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(child.lossyScale(), {2, 2, 2});
  child.position({10, 0, 9});
  ExpectNear(child.localPosition(), {-2, 0, 0});
  child.rotation(Quaternion::Euler(0, 0, 0));
  EXPECT_NEAR(child.localEulerAngles().y, 270.0f, 1e-3f);
  // The matrix agrees with the chain walk.
  ExpectNear(child.localToWorldMatrix().MultiplyPoint3x4({1, 2, 3}), child.TransformPoint({1, 2, 3}));
}

TEST_F(EngineTest, TransformLookAtAndRotate) {
  Transform& t = scene().CreateObject("eye")->transform();
  t.position({0, 0, 0});
  t.LookAt(Vector3(5, 0, 0));
  ExpectNear(t.forward(), {1, 0, 0});
  t.LookAt(Vector3(0, 0, 0));  // at itself: unchanged
  ExpectNear(t.forward(), {1, 0, 0});
  t.Rotate({0, 90, 0});
  ExpectNear(t.forward(), {0, 0, -1});
  t.Rotate(Vector3::up(), -90.0f, Space::World);
  ExpectNear(t.forward(), {1, 0, 0});
  t.rotation(Quaternion::identity());
  t.Translate({0, 0, 2});
  t.RotateAround(Vector3::zero(), Vector3::up(), 90);
  ExpectNear(t.position(), {2, 0, 0});
  ExpectNear(t.forward(), {1, 0, 0});
}

TEST_F(EngineTest, TransformSetParentKeepsWorldPoseOrLocalValues) {
  Transform& a = scene().CreateObject("a")->transform();
  a.position({5, 0, 0});
  a.eulerAngles({0, 90, 0});
  Transform& b = scene().CreateObject("b")->transform();
  b.position({1, 2, 3});
  b.SetParent(&a, true);
  ExpectNear(b.position(), {1, 2, 3});
  EXPECT_EQ(b.parent(), &a);
  b.SetParent(nullptr, false);
  EXPECT_EQ(b.parent(), nullptr);
  EXPECT_EQ(scene().rootCount(), 2u);
  // A parent cannot move under its own child.
  b.SetParent(&a);
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(EngineTest, TransformSiblingOrder) {
  Transform& p = scene().CreateObject("p")->transform();
  Transform& x = scene().CreateObject("x", &p)->transform();
  Transform& y = scene().CreateObject("y", &p)->transform();
  Transform& z = scene().CreateObject("z", &p)->transform();
  EXPECT_EQ(z.GetSiblingIndex(), 2u);
  z.SetAsFirstSibling();
  EXPECT_EQ(p.GetChild(0), &z);
  EXPECT_EQ(p.GetChild(1), &x);
  x.SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(p.GetChild(2), &x);
  EXPECT_EQ(p.GetChild(1), &y);
  EXPECT_EQ(p.GetChild(3), nullptr);
  y.SetParent(nullptr);
  EXPECT_EQ(p.childCount(), 2u);
}

TEST_F(EngineTest, TransformReparentingUnderInactiveParentDeactivates) {
  SceneObject* hidden = scene().CreateObject("hidden");
  hidden->SetActive(false);
  SceneObject* o = scene().CreateObject("o");
  o->transform().SetParent(&hidden->transform());
  EXPECT_FALSE(o->activeInHierarchy());
  o->transform().SetParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
}

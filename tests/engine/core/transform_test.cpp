// Transform: world/local conversions down the hierarchy, directions, sibling order, reparenting.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {
// The tolerance is absolute and applies to each component on its own. EXPECT rather than ASSERT
// lets a failing x still report y and z.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// Yaw 0 faces +z with +x on the right. A quarter turn takes forward to +x and right to -z, so a
// positive yaw turns clockwise seen from above, while up stays put.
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
  // The setter accepts an angle outside the range the getter reports: -90 is the same turn as -90
  // + 360 = 270.
  t.eulerAngles({0, -90, 0});
  EXPECT_NEAR(t.eulerAngles().y, 270.0f, 1e-3f) << "read back in [0, 360)";
}

// The host's scale, yaw and offset are all different from identity, so a conversion that skips one
// of them or applies them in the wrong order gives a wrong number.
TEST_F(EngineTest, TransformWorldAndLocalThroughParents) {
  Transform& host = scene().CreateObject("host")->transform();
  host.position({10, 0, 5});
  host.eulerAngles({0, 90, 0});
  host.localScale({2, 2, 2});
  Transform& child = scene().CreateObject("child", &host)->transform();
  child.localPosition({0, 0, 1});  // one unit in front of the host, scaled by 2
  // Scale comes first, then rotation, then offset: (0, 0, 1) doubles to (0, 0, 2), the 90 degree
  // yaw turns it to (2, 0, 0), and adding (10, 0, 5) gives (12, 0, 5).
  ExpectNear(child.position(), {12, 0, 5});
  ExpectNear(host.TransformPoint({0, 0, 1}), {12, 0, 5});
  ExpectNear(host.InverseTransformPoint({12, 0, 5}), {0, 0, 1});
  // A direction is rotated only and keeps its length. A vector is rotated and scaled, which gives
  // 2 on the next line. Neither takes the host's position.
  ExpectNear(host.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(host.TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(child.lossyScale(), {2, 2, 2});
  // Setting a world position solves for the local one: the offset from the host is (0, 0, 4),
  // undoing the yaw gives (-4, 0, 0), and dividing by the scale of 2 gives (-2, 0, 0).
  child.position({10, 0, 9});
  ExpectNear(child.localPosition(), {-2, 0, 0});
  // To face world yaw 0 under a host at yaw 90 the child needs a local yaw of -90, which reads
  // back as 270.
  child.rotation(Quaternion::Euler(0, 0, 0));
  EXPECT_NEAR(child.localEulerAngles().y, 270.0f, 1e-3f);
  // The matrix agrees with the chain walk.
  ExpectNear(child.localToWorldMatrix().MultiplyPoint3x4({1, 2, 3}), child.TransformPoint({1, 2, 3}));
}

// The steps build on each other: each turn starts from the facing the line before has just
// checked.
TEST_F(EngineTest, TransformLookAtAndRotate) {
  Transform& t = scene().CreateObject("eye")->transform();
  t.position({0, 0, 0});
  t.LookAt(Vector3(5, 0, 0));
  ExpectNear(t.forward(), {1, 0, 0});
  // The target equals the position, so there is no direction to look in, and the old facing has to
  // survive.
  t.LookAt(Vector3(0, 0, 0));  // at itself: unchanged
  ExpectNear(t.forward(), {1, 0, 0});
  t.Rotate({0, 90, 0});
  ExpectNear(t.forward(), {0, 0, -1});
  t.Rotate(Vector3::up(), -90.0f, Space::World);
  ExpectNear(t.forward(), {1, 0, 0});
  t.rotation(Quaternion::identity());
  t.Translate({0, 0, 2});
  // RotateAround moves the position about the pivot and turns the object by the same angle, so
  // both (0, 0, 2) and the +z facing swing round to +x.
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
  // With true the world position must survive, so the local values are worked out again under a
  // parent that is both moved and turned.
  b.SetParent(&a, true);
  ExpectNear(b.position(), {1, 2, 3});
  EXPECT_EQ(b.parent(), &a);
  b.SetParent(nullptr, false);
  EXPECT_EQ(b.parent(), nullptr);
  // Detaching b puts it back among the scene's roots beside a, which makes two.
  EXPECT_EQ(scene().rootCount(), 2u);
  // A parent cannot move under its own child.
  b.SetParent(&a);
  // Accepting this would close a loop in which walking up the parents never ends. The call is
  // refused and a stays a root.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
}

// New children go to the end, so the order starts as x, y, z. Moving z first gives z, x, y, and
// sending x to the end gives z, y, x.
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
  // An index past the last child gives null rather than an error, so callers have to check for it.
  EXPECT_EQ(p.GetChild(3), nullptr);
  y.SetParent(nullptr);
  EXPECT_EQ(p.childCount(), 2u);
}

// The object's own active flag is never touched here; what changes is the state it gets from its
// parent, both on attaching and on detaching.
TEST_F(EngineTest, TransformReparentingUnderInactiveParentDeactivates) {
  SceneObject* hidden = scene().CreateObject("hidden");
  hidden->SetActive(false);
  SceneObject* o = scene().CreateObject("o");
  o->transform().SetParent(&hidden->transform());
  EXPECT_FALSE(o->activeInHierarchy());
  o->transform().SetParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
}

namespace {

// The same object in a fresh copy of `t`'s whole tree (local values copied as they are,
// nothing read yet), so its world values come straight from the walk up the chain.
const Transform& FreshCopyOf(Scene& scene, const Transform& t) {
  // Indexes are put in at the front while climbing, so the path reads from the top down. It is
  // empty when `t` is itself a root, and then the copy's root is the answer.
  std::vector<size_t> path;
  const Transform* top = &t;
  for (; top->parent(); top = top->parent()) path.insert(path.begin(), top->GetSiblingIndex());
  const Transform* at = &scene.Instantiate(top->gameObject())->transform();
  for (size_t i : path) at = at->GetChild(i);
  return *at;
}

// Equality is exact, without a tolerance, so a cached value that differs from the fresh one by a
// single rounding step fails. Being a float comparison, it still takes 0 and -0 as equal.
void ExpectSameBits(Vector3 a, Vector3 b, const char* what) {
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.z, b.z) << what;
}

// Every world value of `t` against a fresh chain's, exactly.
void ExpectWorldAsFresh(Scene& scene, const Transform& t, const char* what) {
  const Transform& fresh = FreshCopyOf(scene, t);
  ExpectSameBits(t.position(), fresh.position(), what);
  ExpectSameBits(t.lossyScale(), fresh.lossyScale(), what);
  ExpectSameBits(t.forward(), fresh.forward(), what);
  Quaternion q = t.rotation(), r = fresh.rotation();
  EXPECT_TRUE(q.x == r.x && q.y == r.y && q.z == r.z && q.w == r.w) << what;
  Matrix4x4 m = t.localToWorldMatrix(), n = fresh.localToWorldMatrix();
  // Converting a column to Vector3 leaves out its fourth component, so the matrix's bottom row is
  // not compared.
  for (int i = 0; i < 4; ++i) ExpectSameBits(Vector3(m.GetColumn(i)), Vector3(n.GetColumn(i)), what);
}

}  // namespace

// Uneven scales and tilted parents make the world values depend on the whole chain, so a stale
// value at any level shows up as a difference.
TEST_F(EngineTest, TransformWorldValuesFollowEveryChangeUpTheChain) {
  Transform& root = scene().CreateObject("root")->transform();
  Transform& mid = scene().CreateObject("mid", &root)->transform();
  Transform& leaf = scene().CreateObject("leaf", &mid)->transform();
  Transform& other = scene().CreateObject("other")->transform();
  root.position({3, 1, -2});
  root.eulerAngles({10, 30, 5});
  root.localScale({2, 1, 0.5f});
  mid.localPosition({0.3f, 0, 1.7f});
  mid.localEulerAngles({0, -45, 20});
  leaf.localPosition({1, 2, 3});
  other.position({-4, 0, 9});
  other.eulerAngles({0, 120, 0});

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases share one tree and their order matters: each starts from what the last one left, and
  // the later reparenting cases undo the earlier ones.
  const Case cases[] = {
      {"root moved", [&] { root.localPosition({7, -1, 2}); }},
      {"root turned", [&] { root.Rotate({0, 33, 0}); }},
      {"root scaled", [&] { root.localScale({1, 3, 1}); }},
      {"middle turned in world space", [&] { mid.rotation(Quaternion::Euler(5, 80, 0)); }},
      {"middle read, then root moved", [&] {
         (void)mid.position();
         root.Translate({1, 0, 1}, Space::World);
       }},
      {"leaf moved in world space", [&] { leaf.position({0, 5, 0}); }},
      {"middle moved under another parent, world pose kept", [&] { mid.SetParent(&other, true); }},
      {"middle moved back, local values kept", [&] { mid.SetParent(&root, false); }},
      {"leaf to the root", [&] { leaf.SetParent(nullptr, true); }},
      {"leaf under the middle again, then the middle's parent turned", [&] {
         leaf.SetParent(&mid, false);
         (void)leaf.position();
         // The leaf's world values were read just before, and the change is two levels above it,
         // so it has to reach past the middle to the grandchild.
         root.localRotation(Quaternion::Euler(0, 0, 90));
       }},
  };
  for (const Case& c : cases) {
    // Read everything first, so each check is against values that were cached.
    ExpectWorldAsFresh(scene(), leaf, "before");
    ExpectWorldAsFresh(scene(), mid, "before");
    c.change();
    ExpectWorldAsFresh(scene(), leaf, c.what);
    ExpectWorldAsFresh(scene(), mid, c.what);
  }
}

// Each setter adds one to the count, including the one given in world space, which ends up as a
// change of the local rotation.
TEST_F(EngineTest, TransformCountsItsOwnLocalChanges) {
  Transform& parent = scene().CreateObject("parent")->transform();
  Transform& t = scene().CreateObject("t", &parent)->transform();
  const uint32_t start = t.localVersion();
  t.localPosition({1, 0, 0});
  t.rotation(Quaternion::Euler(0, 90, 0));
  t.localScale({2, 2, 2});
  EXPECT_EQ(t.localVersion(), start + 3);
  parent.localPosition({0, 1, 0});
  (void)t.position();
  EXPECT_EQ(t.localVersion(), start + 3) << "a parent's move is the parent's change";
}

TEST_F(EngineTest, TransformWorldMatrixIsTheTRSProductBitForBit) {
  // The world matrix is made inline, and skips the rotation's normalising when its squared
  // length is exactly one: it must still be Matrix4x4::TRS of the local values (times the
  // parent's), bit for bit, also for a rotation that is not of unit length.
  Transform& parent = scene().CreateObject("parent")->transform();
  Transform& child = scene().CreateObject("child", &parent)->transform();
  // The last two have squared lengths 0.79 and 4, so they have to go through the normalising; the
  // identity is exactly one and may skip it.
  const Quaternion turns[] = {Quaternion::identity(), Quaternion::Euler(10, 20, 30), Quaternion::Euler(-170, 95, 3),
                              Quaternion(0.1f, 0.7f, -0.2f, 0.5f), Quaternion(0, 0, 0, 2)};
  // Comparing memory is stricter than comparing floats: 0 and -0 differ here.
  auto expectBits = [](const Matrix4x4& got, const Matrix4x4& want, const char* what) {
    EXPECT_EQ(std::memcmp(&got, &want, sizeof(Matrix4x4)), 0) << what;
  };
  for (const Quaternion& q : turns) {
    parent.SetLocalPose({3, -2, 7}, q);
    parent.localScale({2, 0.5f, 3});
    child.SetLocalPose({0.5f, 1, -1}, q);
    const Matrix4x4 p = Matrix4x4::TRS({3, -2, 7}, q, {2, 0.5f, 3});
    expectBits(parent.localToWorldMatrix(), p, "at the root");
    // The child's scale was never set, so one is the value to expect for it.
    expectBits(child.localToWorldMatrix(), p * Matrix4x4::TRS({0.5f, 1, -1}, q, Vector3::one()), "under a parent");
  }
  // What makes the skip sound: a rotation of squared length exactly one normalises to itself.
  int exact = 0;
  for (int i = 0; i < 2000; ++i) {
    const float f = static_cast<float>(i);
    const Quaternion q = Quaternion::Euler(f * 7.3f, f * 1.9f, f * 0.37f);
    if (Quaternion::Dot(q, q) != 1.0f) continue;
    ++exact;
    const Quaternion n = Quaternion::Normalize(q);
    EXPECT_EQ(std::memcmp(&n, &q, sizeof q), 0) << i;
  }
  // Without this the loop could pass by skipping every sample and prove nothing.
  EXPECT_GT(exact, 0);
}

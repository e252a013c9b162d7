// Physics: changes to a collider that is already taking part (its trigger flag, shape, centre,
// its object's layer) and to its ignored pairs reach the very next contact pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {

// Notes "<self>/<other>" for every pair its object is in during a pass (enter or stay).
struct ContactNote : Component {
  std::vector<std::string>* seen = nullptr;
  explicit ContactNote(std::vector<std::string>* s) : seen(s) {}
  void OnTriggerEnter(Collider& other) override { seen->push_back(name() + "/" + other.name()); }
  void OnTriggerStay(Collider& other) override { seen->push_back(name() + "/" + other.name()); }
};

class ColliderSettingsTest : public EngineTest {
 protected:
  PhysicsWorld& physics() { return engine.physics(); }
  void Pass() {
    seen.clear();
    physics().Step();
  }
  template <class T, class... Args>
  T* Put(const std::string& name, Vector3 at, Args&&... args) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().position(at);
    o->AddComponent<ContactNote>(&seen);
    return o->AddComponent<T>(std::forward<Args>(args)...);
  }
  bool Sees(const std::string& pair) const { return std::find(seen.begin(), seen.end(), pair) != seen.end(); }

  std::vector<std::string> seen;
};

}  // namespace

TEST_F(ColliderSettingsTest, ChangesToARegisteredColliderTakeEffectAtTheNextPass) {
  struct Case {
    const char* what;
    std::function<void(SphereCollider& zone, SphereCollider& ball)> change;
    bool pairedAfter;
  };
  // Zone (trigger, radius 1) at the origin and a solid ball of radius 0.5 at x = 1.2: they
  // overlap until a change says otherwise.
  const Case cases[] = {
      {"trigger flag off", [](SphereCollider& z, SphereCollider&) { z.isTrigger(false); }, false},
      {"radius shrunk", [](SphereCollider& z, SphereCollider&) { z.radius(0.1f); }, false},
      {"centre moved away", [](SphereCollider&, SphereCollider& b) { b.center({5, 0, 0}); }, false},
      {"object moved to a layer the zone ignores",
       [](SphereCollider&, SphereCollider& b) { b.gameObject().layer(9); }, false},
      {"same layer set again", [](SphereCollider&, SphereCollider& b) { b.gameObject().layer(0); }, true},
  };
  physics().IgnoreLayerCollision(0, 9);
  for (const Case& c : cases) {
    SphereCollider* zone = Put<SphereCollider>("zone", {0, 0, 0}, 1.0f);
    zone->isTrigger(true);
    SphereCollider* ball = Put<SphereCollider>("ball", {1.2f, 0, 0}, 0.5f);
    Pass();
    ASSERT_TRUE(Sees("zone/ball")) << c.what;
    c.change(*zone, *ball);
    Pass();
    EXPECT_EQ(Sees("zone/ball"), c.pairedAfter) << c.what;
    scene().Clear();
    engine.Step();
  }
}

TEST_F(ColliderSettingsTest, AColliderTurnedIntoATriggerAndGrownStartsReporting) {
  SphereCollider* a = Put<SphereCollider>("a", {0, 0, 0}, 0.1f);
  BoxCollider* b = Put<BoxCollider>("b", {2, 0, 0}, Vector3(0.2f, 0.2f, 0.2f));
  Pass();
  a->isTrigger(true);
  Pass();
  EXPECT_TRUE(seen.empty());
  b->size({4, 1, 1});
  Pass();
  EXPECT_TRUE(Sees("a/b"));
  EXPECT_TRUE(Sees("b/a"));
}

TEST_F(ColliderSettingsTest, IgnoredPairsHoldWhateverHowManyPartnersEachSideHas) {
  // One zone and three balls on top of it; the zone ignores two of them, one of those
  // ignores a second zone too, and a destroyed partner leaves the others' pairs as they were.
  SphereCollider* zone = Put<SphereCollider>("zone", {0, 0, 0}, 2.0f);
  zone->isTrigger(true);
  SphereCollider* zone2 = Put<SphereCollider>("zone2", {0, 0, 0}, 2.0f);
  zone2->isTrigger(true);
  SphereCollider* a = Put<SphereCollider>("a", {0.5f, 0, 0}, 0.5f);
  SphereCollider* b = Put<SphereCollider>("b", {-0.5f, 0, 0}, 0.5f);
  Put<SphereCollider>("c", {0, 0, 0.5f}, 0.5f);
  physics().IgnoreCollision(*zone, *a);
  Pass();
  EXPECT_FALSE(Sees("zone/a"));
  EXPECT_TRUE(Sees("zone/b"));
  EXPECT_TRUE(Sees("zone2/a"));

  physics().IgnoreCollision(*zone, *b);
  physics().IgnoreCollision(*zone2, *a);
  Pass();
  EXPECT_FALSE(Sees("zone/a"));
  EXPECT_FALSE(Sees("zone/b"));
  EXPECT_FALSE(Sees("zone2/a"));
  EXPECT_TRUE(Sees("zone/c"));
  EXPECT_TRUE(Sees("zone2/b"));

  physics().IgnoreCollision(*zone, *a, false);
  Pass();
  EXPECT_TRUE(Sees("zone/a"));
  EXPECT_FALSE(Sees("zone/b"));
  EXPECT_FALSE(Sees("zone2/a"));

  scene().Destroy(&zone->gameObject());
  engine.Step();
  EXPECT_FALSE(physics().GetIgnoreCollision(*zone2, *b));
  EXPECT_TRUE(physics().GetIgnoreCollision(*zone2, *a));
  Pass();
  EXPECT_FALSE(Sees("zone2/a"));
  EXPECT_TRUE(Sees("zone2/b"));
  EXPECT_TRUE(Sees("zone2/c"));
  physics().IgnoreCollision(*zone2, *a, false);
  Pass();
  EXPECT_TRUE(Sees("zone2/a"));
}

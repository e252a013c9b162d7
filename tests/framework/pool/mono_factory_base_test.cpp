// MonoFactoryBase: spawning from templates by key, recycling and reuse, the idle limit,
// missing templates, ClearAll and Destroy, and the guards on what is recycled.
#include "framework/pool/mono_factory_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using engine::Ref;
using engine::SceneObject;
using skyhull_test::EngineTest;
using skyhull_test::LogCapture;

namespace {

// The two bullet keys also serve as the names of the objects made from them, which lets Alive
// count copies by key. kBare is registered but its object is named "bare" and has no pooled
// component; kMissing is never registered.
constexpr const char* kBullet = "Game/Bullet/BulletBase";
constexpr const char* kBigBullet = "Game/Bullet/BigBullet";
constexpr const char* kBare = "Game/Bullet/NoComponent";
constexpr const char* kMissing = "Game/Bullet/Missing";

// A pooled component with ResPath as a field.
struct Shot : engine::Component {
  std::string ResPath;
  int enables = 0;
  // Counts activations, so a reused object shows 2 where a new one shows 1.
  void OnEnable() override { ++enables; }
};

// A pooled component with ResPath as a property.
struct Crumb : engine::Component {
  const std::string& ResPath() const { return resPath_; }
  void ResPath(std::string value) { resPath_ = std::move(value); }

 private:
  std::string resPath_;
};

class MonoFactoryBaseTest : public EngineTest {
 protected:
  void SetUp() override {
    // Both templates carry a Shot and a Crumb, so the same key can feed a factory of either type.
    for (const char* key : {kBullet, kBigBullet}) {
      // The key is captured by value because the template function is kept and called after this
      // loop variable has gone.
      engine.assets().Register(key, [key](engine::Scene& s, engine::Transform* parent) {
        SceneObject* o = s.CreateObject(key, parent);
        o->AddComponent<Shot>();
        o->AddComponent<Crumb>();
        return o;
      });
    }
    engine.assets().Register(kBare, [](engine::Scene& s, engine::Transform* parent) { return s.CreateObject("bare", parent); });
  }
  // Objects in the scene with this name, once pending destruction has run.
  size_t Alive(const std::string& name) {
    // Destruction takes effect in a frame step, so this helper advances the engine by one frame
    // each time it is asked.
    engine.Step();
    size_t n = 0;
    // Only root objects are looked at; a copy placed under a parent would not be counted.
    for (size_t i = 0; i < scene().rootCount(); ++i) n += scene().root(i)->name() == name ? 1 : 0;
    return n;
  }

  // Built from the engine of the base class, before SetUp registers the templates. That order
  // works because a template is needed only at the first spawn.
  MonoFactoryBase<Shot> shots{engine.assets()};
};

TEST_F(MonoFactoryBaseTest, RecycledObjectIsSpawnedAgainWithResPathWritten) {
  Shot* first = shots.SpawnObject(kBullet, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ResPath, kBullet);
  EXPECT_EQ(shots.ActiveList().size(), 1u);

  // A changed path shows that ResPath is written at every spawn, not only when the object is first
  // created.
  first->ResPath = "scribbled";
  shots.Recycle(kBullet, first);
  EXPECT_FALSE(first->gameObject().activeSelf());
  // An idle object is in neither list; both cover only what is handed out.
  EXPECT_TRUE(shots.ObjectList().empty());
  EXPECT_TRUE(shots.ActiveList().empty());

  Shot* again = shots.SpawnObject(kBullet, true);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->ResPath, kBullet);
  EXPECT_TRUE(again->gameObject().activeSelf());
  EXPECT_EQ(again->enables, 2);
  EXPECT_EQ(shots.ObjectList().size(), 1u);
}

TEST_F(MonoFactoryBaseTest, SpawnActiveFlagAndPosition) {
  MonoFactoryBase<Crumb> crumbs(engine.assets());
  Crumb* idle = crumbs.SpawnObject(kBullet, false);
  ASSERT_NE(idle, nullptr);
  EXPECT_FALSE(idle->gameObject().activeSelf());
  EXPECT_EQ(idle->ResPath(), kBullet);
  Crumb* placed = crumbs.SpawnObject(kBullet, engine::Vector3(1, 2, 3));
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->gameObject().activeSelf());
  EXPECT_EQ(placed->transform().position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(crumbs.ActiveList().size(), 2u);
}

TEST_F(MonoFactoryBaseTest, PoolLimitOfTwoDestroysTheThirdRecycled) {
  shots.poolManager()->SetMaxLimit(2);
  // Refs are kept rather than raw pointers, because the third object is examined after its
  // destruction, when a raw pointer would dangle.
  std::vector<Ref<Shot>> out;
  for (int i = 0; i < 3; ++i) out.emplace_back(shots.SpawnObject(kBullet, true));
  // With a limit of 2, the first two returned fill the pool and the third is destroyed at the next
  // step. The spawns below then give back out[0] before out[1], oldest first.
  for (auto& r : out) shots.Recycle(kBullet, r.Get());
  engine.Step();
  EXPECT_TRUE(out[0] && out[1]);
  EXPECT_FALSE(out[2]) << "the third beyond the limit is destroyed";
  EXPECT_EQ(shots.SpawnObject(kBullet, true), out[0].Get());
  EXPECT_EQ(shots.SpawnObject(kBullet, true), out[1].Get());
}

TEST_F(MonoFactoryBaseTest, MissingTemplateOrComponentGivesNoneAndLeavesNoCopy) {
  struct Case {
    const char* key;
    const char* objectName;
  };
  // For the bare template an object is created before the component is found to be absent, so that
  // copy has to be destroyed again. Neither row logs anything, not even during the step inside
  // Alive.
  for (const Case& c : {Case{kMissing, kMissing}, Case{kBare, "bare"}}) {
    LogCapture log;
    EXPECT_EQ(shots.SpawnObject(c.key, true), nullptr) << c.key;
    EXPECT_EQ(Alive(c.objectName), 0u) << c.key;
    EXPECT_TRUE(log.lines.empty()) << c.key;
  }
  EXPECT_TRUE(shots.ObjectList().empty());
}

TEST_F(MonoFactoryBaseTest, ClearAllDestroysIdleAndHandedOutAlike) {
  Ref<Shot> handed = shots.SpawnObject(kBullet, true);
  // Both are spawned before either is recycled; recycling first would make the second spawn return
  // the same object.
  Ref<Shot> idle = shots.SpawnObject(kBullet, true);
  shots.Recycle(kBullet, idle.Get());
  shots.ClearAll();
  engine.Step();
  EXPECT_FALSE(handed);
  EXPECT_FALSE(idle);
  EXPECT_TRUE(shots.ObjectList().empty());
  // ClearAll leaves the factory usable, and the count of one shows that the old copies are gone.
  Shot* fresh = shots.SpawnObject(kBullet, true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Alive(kBullet), 1u);
}

TEST_F(MonoFactoryBaseTest, DestroyDropsThePoolsForGood) {
  Ref<Shot> idle = shots.SpawnObject(kBullet, true);
  Ref<Shot> handed = shots.SpawnObject(kBullet, true);
  shots.Recycle(kBullet, idle.Get());
  shots.Destroy();
  engine.Step();
  EXPECT_FALSE(idle);
  // Unlike after ClearAll, a spawn now gives nothing although the template is still registered.
  EXPECT_EQ(shots.SpawnObject(kBullet, true), nullptr);
  shots.Recycle(kBullet, handed.Get());  // nothing can keep it now
  engine.Step();
  EXPECT_FALSE(handed);
}

TEST_F(MonoFactoryBaseTest, RecycleGuards) {
  MonoFactoryBase<Shot> other(engine.assets());
  // Made from the same key and template, so only the factory's own record of what it handed out
  // can tell it apart.
  Shot* foreign = other.SpawnObject(kBullet, true);
  Shot* twice = shots.SpawnObject(kBullet, true);
  shots.Recycle(kBullet, twice);
  struct Case {
    const char* name;
    Shot* obj;
    const char* warning;
  };
  for (const Case& c : {Case{"empty", nullptr, "of an empty object"},
                        Case{"twice", twice, "has not handed out or already took back"},
                        Case{"another factory's", foreign, "has not handed out or already took back"}}) {
    LogCapture log;
    shots.Recycle(kBullet, c.obj);
    EXPECT_TRUE(log.Contains(c.warning)) << c.name;
  }
  EXPECT_TRUE(foreign->gameObject().activeSelf()) << "left to its own factory";
  EXPECT_EQ(other.ActiveList().size(), 1u);
  EXPECT_EQ(shots.SpawnObject(kBullet, true), twice);
  // Had the repeated return been queued, this second spawn would hand out the same object twice.
  EXPECT_NE(shots.SpawnObject(kBullet, true), twice) << "idle once, handed out once";
}

TEST_F(MonoFactoryBaseTest, RecycleUnderAnotherKeyReturnsToItsOwn) {
  Shot* big = shots.SpawnObject(kBigBullet, true);
  LogCapture log;
  // The key given here is wrong on purpose. The object goes back under the key it was spawned
  // with, so the kBullet spawn misses it and the kBigBullet spawn finds it.
  shots.Recycle(kBullet, big);
  EXPECT_TRUE(log.Contains("spawned from \"Game/Bullet/BigBullet\""));
  EXPECT_NE(shots.SpawnObject(kBullet, true), big);
  EXPECT_EQ(shots.SpawnObject(kBigBullet, true), big);
}

TEST_F(MonoFactoryBaseTest, DestroyedObjectsLeaveListsAndPools) {
  Ref<Shot> eaten = shots.SpawnObject(kBullet, true);
  Ref<Shot> idle = shots.SpawnObject(kBullet, true);
  shots.SpawnObject(kBullet, true);
  shots.Recycle(kBullet, idle.Get());
  // One object is destroyed while handed out and one while idle; of the three spawned, only the
  // unnamed one remains active.
  scene().Destroy(&eaten->gameObject());
  scene().Destroy(&idle->gameObject());
  engine.Step();
  EXPECT_EQ(shots.ActiveList().size(), 1u);
  Shot* next = shots.SpawnObject(kBullet, true);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(Ref<Shot>(next), idle);
}

TEST_F(MonoFactoryBaseTest, IdleObjectWhoseDestructionIsPendingIsPassedOver) {
  Ref<Shot> idle = shots.SpawnObject(kBullet, true);
  shots.Recycle(kBullet, idle.Get());
  // No step follows, so the object still exists when the next spawn looks at the idle ones.
  // Checking for existence alone would hand out an object about to vanish.
  scene().Destroy(&idle->gameObject());
  Shot* next = shots.SpawnObject(kBullet, true);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, idle.Get());
}

}  // namespace

// Object identity across engines: ids resolve only against the registry that issued them.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

TEST(ObjectRegistry, IdsOfAFinishedEngineNeverResolve) {
  ObjectId oldId;
  Ref<SceneObject> oldRef;
  {
    Engine e(skyhull_test::HeadlessOptions());
    SceneObject* o = e.scene().CreateObject("first");
    oldId = o->id();
    oldRef = o;
    EXPECT_EQ(ResolveObject(oldId), o);
  }
  EXPECT_EQ(ResolveObject(oldId), nullptr);  // no engine runs
  EXPECT_EQ(oldRef.Get(), nullptr);

  Engine e(skyhull_test::HeadlessOptions());
  SceneObject* fresh = e.scene().CreateObject("second");
  // The new engine hands out the same slots again; the serial tells the objects apart.
  EXPECT_EQ(ResolveObject(oldId), nullptr);
  EXPECT_EQ(oldRef.Get(), nullptr);
  EXPECT_EQ(ResolveObject(fresh->id()), fresh);
  EXPECT_EQ(e.objects().Find(fresh->id()), fresh);
}

TEST(ObjectRegistry, FreedObjectsLeaveTheirSlots) {
  Engine e(skyhull_test::HeadlessOptions());
  const size_t before = e.objects().liveCount();
  SceneObject* o = e.scene().CreateObject("gone");  // the object and its transform
  ObjectId id = o->id();
  EXPECT_EQ(e.objects().liveCount(), before + 2);
  e.scene().Destroy(o);
  e.Step();
  EXPECT_EQ(e.objects().liveCount(), before);
  EXPECT_FALSE(e.objects().IsAlive(id));
  EXPECT_FALSE(e.objects().IsAlive(ObjectId{}));
  EXPECT_FALSE(e.objects().IsAlive(ObjectId{1u << 30, id.serial}));  // past the table
}

}  // namespace

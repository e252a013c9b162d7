// Singletion and MonoSingletion: made once on first access with Init, found in the scene when
// one exists, made again once the old one is gone, and never carried from one engine to the next.
#include "framework/pool/singletion.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/scene.h"
#include "framework/pool/mono_singletion.h"
#include "support/engine_fixture.h"

using OrvBasic::Common::MonoSingletion;
using OrvBasic::Common::Singletion;
using skyhull_test::EngineTest;
using skyhull_test::HeadlessOptions;

namespace singleton_test {

// Compares two kinds of single instance: Tally is a plain object, while Keeper is a component that
// lives on a scene object. Both count their Init calls, so a test can tell an instance that was
// just made from one that was found or kept. The tests then end engines or destroy objects between
// accesses to see when a new instance appears.
struct Tally : Singletion<Tally> {
  void Init() override { ++inits; }
  int inits = 0;
  int count = 0;
};

struct Keeper : MonoSingletion<Keeper> {
  void Init() override { ++inits; }
  int inits = 0;
};

}  // namespace singleton_test

namespace {

using singleton_test::Keeper;
using singleton_test::Tally;

TEST(Singletion, MadeOnFirstAccessAndInitOnce) {
  engine::Engine e(HeadlessOptions());
  Tally& t = Tally::Instance();
  t.count = 5;
  EXPECT_EQ(&Tally::Instance(), &t);
  EXPECT_EQ(t.inits, 1);
  EXPECT_TRUE(Tally::HasInstance());
}

TEST(Singletion, FreshInEachEngineRun) {
  struct Case {
    bool withEngine;
  };
  // Each pass leaves count at 3 and its engine ends with the pass, so a survivor would show up in
  // the next one. The last pass has no engine at all, and a plain singleton still works there.
  for (const Case& c : {Case{true}, Case{true}, Case{false}}) {
    std::optional<engine::Engine> e;
    if (c.withEngine) e.emplace(HeadlessOptions());
    EXPECT_FALSE(Tally::HasInstance());
    Tally& t = Tally::Instance();
    EXPECT_EQ(t.count, 0) << "nothing carried over";
    EXPECT_EQ(t.inits, 1);
    t.count = 3;
    EXPECT_EQ(&Tally::Instance(), &t);
  }
}

class MonoSingletionTest : public EngineTest {};

TEST_F(MonoSingletionTest, MakesNamedObjectAndInitsOnce) {
  Keeper* k = Keeper::Instance();
  ASSERT_NE(k, nullptr);
  // The object is named after the type alone, without its namespace.
  EXPECT_EQ(k->gameObject().name(), "Keeper");
  EXPECT_EQ(Keeper::Instance(), k);
  EXPECT_EQ(k->inits, 1);
}

TEST_F(MonoSingletionTest, ExistingComponentIsTakenWithoutInit) {
  // The search must find a component on an inactive object too; otherwise the second pass would
  // make another Keeper.
  for (bool active : {true, false}) {
    engine::SceneObject* o = scene().CreateObject("placed");
    o->SetActive(active);
    Keeper* placed = o->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), placed) << active;
    // Init belongs to instances that Instance makes itself, so a placed component has to do its
    // own set-up.
    EXPECT_EQ(placed->inits, 0) << active;
    scene().Destroy(o);
    engine.Step();
  }
}

TEST_F(MonoSingletionTest, MadeAgainOnceItsObjectIsDestroyed) {
  Keeper* first = Keeper::Instance();
  scene().Destroy(&first->gameObject());
  engine.Step();
  Keeper* second = Keeper::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->inits, 1);
  // One root means that the first Keeper's object is gone and only the second one's remains.
  EXPECT_EQ(scene().rootCount(), 1u);
}

TEST(MonoSingletion, NewInstanceInEachEngineRun) {
  {
    engine::Engine first(HeadlessOptions());
    // A mark that would still read 42 below if the instance outlived its engine.
    Keeper::Instance()->inits = 42;
  }
  EXPECT_EQ(Keeper::Instance(), nullptr) << "no engine, no scene";
  engine::Engine second(HeadlessOptions());
  Keeper* k = Keeper::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->inits, 1);
}

}  // namespace

// Object model: lifecycle order, weak references, activity, destruction, lookup, copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {

// Records every lifecycle call as "<tag>:<hook>".
struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  // Starts at -1 so that "Awake never ran" differs from "Awake saw the default field value", which
  // is 0.
  int fieldSeenAtAwake = -1;
  int field = 0;

  Recorder() = default;
  Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void Put(const char* hook) {
    // A recorder without a log stays silent. The log is borrowed, so it must outlive each hook
    // call, OnDestroy included.
    if (log) log->push_back(tag + ":" + hook);
  }
  void Awake() override { fieldSeenAtAwake = field; Put("Awake"); }
  void OnEnable() override { Put("OnEnable"); }
  void Start() override { Put("Start"); }
  void FixedUpdate() override { Put("FixedUpdate"); }
  void Update() override { Put("Update"); }
  void LateUpdate() override { Put("LateUpdate"); }
  void OnDisable() override { Put("OnDisable"); }
  void OnDestroy() override { Put("OnDestroy"); }
};

struct UpdateCounter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

class SceneObjectTest : public EngineTest {
 protected:
  // The recorders write into `log`, which goes before the engine does: clear the scene first.
  void TearDown() override {
    scene().Clear();
    // Destruction waits for the end of a frame, so this step makes the recorders' last OnDisable
    // and OnDestroy calls happen while log still exists. As a member of the derived fixture, log
    // is destroyed before the engine in the base.
    engine.Step();
  }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(SceneObjectTest, LifecycleRunsInFrameOrder) {
  // 50 frames a second: exactly one fixed step each frame.
  SceneObject* o = scene().CreateObject("a");
  o->AddComponent<Recorder>(&log, "a");
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first step.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  log.clear();
  engine.Step(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  log.clear();
  o->SetActive(false);
  engine.Step(0.02);
  o->SetActive(true);
  // The step taken while inactive adds nothing, and SetActive calls its hook at once. Start is
  // absent here and from the next frame's list too, since it runs once in a component's life, not
  // on each enable.
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable"}));
  log.clear();
  scene().Destroy(o);
  EXPECT_TRUE(log.empty()) << "destroy is deferred";
  engine.Step(0.02);
  // An object marked for destruction still gets its whole last frame; OnDisable and then OnDestroy
  // follow after LateUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(SceneObjectTest, ComponentsUpdateInCreationOrder) {
  SceneObject* parent = scene().CreateObject("p");
  SceneObject* child = scene().CreateObject("c", &parent->transform());
  // Child, parent, child: neither a walk down the tree nor grouping by object would give 1, 2, 3,
  // so only creation order passes. Each phase also has to finish for all three before the next
  // begins.
  child->AddComponent<Recorder>(&log, "1");
  parent->AddComponent<Recorder>(&log, "2");
  child->AddComponent<Recorder>(&log, "3");
  log.clear();
  engine.Step(0.001);  // no fixed step this frame
  EXPECT_EQ(log, (std::vector<std::string>{"1:Start", "2:Start", "3:Start", "1:Update", "2:Update", "3:Update",
                                           "1:LateUpdate", "2:LateUpdate", "3:LateUpdate"}));
}

TEST_F(SceneObjectTest, StartComesBeforeAnyUpdateForComponentsAddedMidFrame) {
  struct Spawner : Component {
    std::vector<std::string>* log;
    explicit Spawner(std::vector<std::string>* l) : log(l) {}
    void Update() override {
      // The check makes this happen once; without it every frame would add another recorder.
      if (gameObject().GetComponent<Recorder>() == nullptr) gameObject().AddComponent<Recorder>(log, "late");
    }
  };
  SceneObject* o = scene().CreateObject("s");
  o->AddComponent<Spawner>(&log);
  engine.Step(0.02);
  // Added during Update: woken at once, started next frame, before its first FixedUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
  log.clear();
  engine.Step(0.02);
  // The frame that added the recorder gave it no Update or LateUpdate, so Start is its first call
  // after being enabled.
  EXPECT_EQ(log.front(), "late:Start");
  EXPECT_EQ(log.at(1), "late:FixedUpdate");
}

TEST_F(SceneObjectTest, BuildScopeWakesAfterFieldsAreSet) {
  Recorder* r;
  {
    // While the scope is open, AddComponent holds back Awake and OnEnable; closing it runs them.
    // Fields that Awake reads must therefore be set before the closing brace.
    Scene::BuildScope scope(scene());
    SceneObject* o = scene().CreateObject("built");
    r = o->AddComponent<Recorder>(&log, "b");
    r->field = 7;
    EXPECT_TRUE(log.empty());
  }
  // 7 means that Awake ran after the assignment; 0 would mean it ran inside AddComponent, -1 that
  // it did not run.
  EXPECT_EQ(r->fieldSeenAtAwake, 7);
  EXPECT_EQ(log, (std::vector<std::string>{"b:Awake", "b:OnEnable"}));
}

TEST_F(SceneObjectTest, RefReadsNullAfterTheFramesDestroys) {
  SceneObject* o = scene().CreateObject("gone");
  auto* c = o->AddComponent<UpdateCounter>();
  Ref<SceneObject> ref(o);
  Ref<UpdateCounter> cref(c);
  scene().Destroy(o);
  EXPECT_EQ(ref.Get(), o) << "still answers until the end of the frame";
  EXPECT_TRUE(o->destroyPending());
  // From here on o and c point to freed objects and must not be dereferenced; the Refs can still
  // be asked, and the one to the component goes null along with its object's.
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_TRUE(ref == nullptr);
}

TEST_F(SceneObjectTest, ReusedSlotNeverAnswersForTheOldObject) {
  Ref<SceneObject> old(scene().CreateObject("old"));
  ObjectId oldId = old.id();
  scene().Destroy(old.Get());
  engine.Step();
  // The freed slot is reused by the next object (or its transform), with a new serial.
  SceneObject* fresh = scene().CreateObject("fresh");
  // An object and its transform take one slot each, so destroying "old" frees two, and either
  // could go to the new object. Both are tried, and the ASSERT makes sure that a slot really was
  // reused; otherwise comparing serials would prove nothing.
  ObjectId reused = fresh->id().index == oldId.index ? fresh->id() : fresh->transform().id();
  ASSERT_EQ(reused.index, oldId.index);
  EXPECT_NE(reused.serial, oldId.serial);
  EXPECT_FALSE(old);
  EXPECT_EQ(ResolveObject(oldId), nullptr);
}

TEST_F(SceneObjectTest, InactiveObjectsGetNoUpdatesAndActivityFollowsParents) {
  SceneObject* parent = scene().CreateObject("p");
  SceneObject* child = scene().CreateObject("c", &parent->transform());
  auto* counter = child->AddComponent<UpdateCounter>();
  engine.Step();
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_FALSE(counter->isActiveAndEnabled());
  engine.RunFrames(5);
  // The only update is from the step before the parent was switched off. Re-activating the parent
  // while the component is disabled keeps the count at 1, as both conditions must hold; enabling
  // it then brings the count to 2.
  EXPECT_EQ(counter->updates, 1);
  parent->SetActive(true);
  counter->enabled(false);
  engine.RunFrames(5);
  EXPECT_EQ(counter->updates, 1);
  counter->enabled(true);
  engine.Step();
  EXPECT_EQ(counter->updates, 2);
}

TEST_F(SceneObjectTest, ComponentCreatedInactiveStartsWhenActivated) {
  SceneObject* o = scene().CreateObject("pooled");
  o->SetActive(false);
  o->AddComponent<Recorder>(&log, "p");
  engine.RunFrames(3);
  // Awake does not wait for activation, but OnEnable and Start do, so pooled objects must not
  // count on Start having run while they are inactive.
  EXPECT_EQ(log, (std::vector<std::string>{"p:Awake"}));
  o->SetActive(true);
  engine.Step(0.001);
  EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}));
}

TEST_F(SceneObjectTest, DestroyingAParentDestroysTheSubtree) {
  SceneObject* root = scene().CreateObject("root");
  SceneObject* mid = scene().CreateObject("mid", &root->transform());
  SceneObject* leaf = scene().CreateObject("leaf", &mid->transform());
  leaf->AddComponent<Recorder>(&log, "leaf");
  Ref<SceneObject> leafRef(leaf);
  scene().Destroy(mid);
  scene().Destroy(leaf);  // already going with its parent: harmless
  engine.Step(0.001);
  EXPECT_FALSE(leafRef);
  EXPECT_EQ(root->childCount(), 0u);
  EXPECT_EQ(log.back(), "leaf:OnDestroy");
  // The count covers the whole engine, so a transform or component left behind by mid or leaf
  // would raise it above 2.
  EXPECT_EQ(engine.objects().liveCount(), 2u) << "root and its transform";
}

TEST_F(SceneObjectTest, DestroyedObjectsLeaveTheirSiblingListsInOrderFewOrMany) {
  // A frame frees a few objects (found by comparing) or a great many (found by hash), from the
  // roots and from a parent's children at once; the rest keep their order.
  for (const size_t every : {13u, 2u}) {
    SceneObject* holder = scene().CreateObject("holder");
    std::vector<std::string> keptRoots, keptChildren;
    for (size_t i = 0; i < 60; ++i) {
      SceneObject* r = scene().CreateObject("r" + std::to_string(i));
      SceneObject* c = scene().CreateObject("c" + std::to_string(i), &holder->transform());
      // With 13, i = 0, 13, 26, 39 and 52 go: 5 roots and 5 children in one frame. With 2 it is 30
      // of each, which reaches the other way of finding them.
      if (i % every == 0) {
        scene().Destroy(r);
        scene().Destroy(c);
      } else {
        keptRoots.push_back(r->name());
        keptChildren.push_back(c->name());
      }
    }
    engine.Step(0.001);
    std::vector<std::string> roots, children;
    // holder is itself a root and is never destroyed, so it is left out of the comparison with the
    // kept names.
    for (size_t i = 0; i < scene().rootCount(); ++i)
      if (scene().root(i) != holder) roots.push_back(scene().root(i)->name());
    for (size_t i = 0; i < holder->childCount(); ++i) children.push_back(holder->transform().GetChild(i)->gameObject().name());
    EXPECT_EQ(roots, keptRoots) << "every " << every;
    EXPECT_EQ(children, keptChildren) << "every " << every;
    // The next pass creates objects with the same names; survivors of this one would show up in
    // its list of roots.
    scene().Clear();
    engine.Step(0.001);
  }
}

TEST_F(SceneObjectTest, DestroyingOneComponentKeepsTheObject) {
  SceneObject* o = scene().CreateObject("o");
  auto* r = o->AddComponent<Recorder>(&log, "r");
  auto* keep = o->AddComponent<UpdateCounter>();
  scene().Destroy(r);
  scene().Destroy(&o->transform());  // refused with a warning
  engine.Step();
  // r is dangling after the step, so the lookup goes through the object. The other component must
  // be the same instance and have had its one update, undisturbed by the removal beside it.
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o->GetComponent<UpdateCounter>(), keep);
  EXPECT_EQ(keep->updates, 1);
}

TEST_F(SceneObjectTest, DestroyInOnDestroyIsHandledTheSameFrame) {
  struct Chain : Component {
    Ref<SceneObject> next;
    void OnDestroy() override {
      // This asks for a destroy while the frame's destroys are being carried out, so the engine
      // has to keep going until none is waiting. Here a goes first, its OnDestroy queues b, and
      // the same step must free b as well.
      if (SceneObject* n = next.Get()) gameObject().scene().Destroy(n);
    }
  };
  SceneObject* a = scene().CreateObject("a");
  SceneObject* b = scene().CreateObject("b");
  a->AddComponent<Chain>()->next = b;
  Ref<SceneObject> bRef(b);
  scene().Destroy(a);
  engine.Step();
  EXPECT_FALSE(bRef);
  EXPECT_EQ(scene().rootCount(), 0u);
}

TEST_F(SceneObjectTest, DelayedDestroyWaitsScaledTime) {
  Ref<SceneObject> o(scene().CreateObject("later"));
  scene().Destroy(o.Get(), 0.5f);
  // The counts fit frames of 1/60 s: 29 frames make 0.483 s, short of the 0.5 s delay, and 31 make
  // 0.517 s. Frame 30, which falls right on the limit, is passed over so that rounding cannot
  // decide the result.
  engine.RunFrames(29);
  EXPECT_TRUE(o);
  engine.RunFrames(2);
  EXPECT_FALSE(o);
}

TEST_F(SceneObjectTest, DelayedDestroysEachGoWhenDueWhateverTheOrderAsked) {
  // Asked late first, then early, then one in between once the early one has gone: the list
  // must keep finding its next due time.
  Ref<SceneObject> late(scene().CreateObject("late"));
  Ref<SceneObject> early(scene().CreateObject("early"));
  scene().Destroy(late.Get(), 1.0f);
  scene().Destroy(early.Get(), 0.25f);
  // At 1/60 s a frame, 17 frames reach 0.283 s, past early's 0.25 s.
  engine.RunFrames(17);
  EXPECT_FALSE(early);
  EXPECT_TRUE(late);
  Ref<SceneObject> middle(scene().CreateObject("middle"));
  scene().Destroy(middle.Get(), 0.25f);
  // middle was asked for at 0.283 s and is due at 0.533 s; frame 34 ends at 0.567 s, while late
  // still waits for 1.0 s.
  engine.RunFrames(17);
  EXPECT_FALSE(middle);
  EXPECT_TRUE(late);
  // 62 frames in all make 1.033 s, so late is now due. A next due time not recomputed after early
  // or middle went would leave it alive.
  engine.RunFrames(28);
  EXPECT_FALSE(late);
}

TEST_F(SceneObjectTest, FindByNameAndPathSkipsInactive) {
  SceneObject* canvas = scene().CreateObject("Canvas");
  SceneObject* main = scene().CreateObject("Main", &canvas->transform());
  SceneObject* hidden = scene().CreateObject("Hidden", &canvas->transform());
  hidden->SetActive(false);
  // A bare name is searched for below the roots as well, while a path starts at a root, with or
  // without the leading slash. An inactive object, an unknown name and an empty name all give
  // null.
  EXPECT_EQ(scene().Find("Main"), main);
  EXPECT_EQ(scene().Find("Canvas/Main"), main);
  EXPECT_EQ(scene().Find("/Canvas/Main"), main);
  EXPECT_EQ(scene().Find("Hidden"), nullptr);
  EXPECT_EQ(scene().Find("Nope"), nullptr);
  EXPECT_EQ(scene().Find(""), nullptr);
  // Child lookup by name sees inactive children too.
  EXPECT_EQ(canvas->transform().Find("Hidden"), &hidden->transform());
}

TEST_F(SceneObjectTest, ClearKeepsDontDestroyObjects) {
  SceneObject* keep = scene().CreateObject("GameMain");
  scene().DontDestroyOnLoad(keep);
  scene().CreateObject("level");
  scene().Clear();
  engine.Step();
  // This stops the test if nothing survived, before root(0) is read.
  ASSERT_EQ(scene().rootCount(), 1u);
  EXPECT_EQ(scene().root(0), keep);
}

TEST_F(SceneObjectTest, InstantiateCopiesTheTreeAndCopyableComponents) {
  struct Holder : Component {
    int value = 0;
  };
  SceneObject* original = scene().CreateObject("ship");
  original->layer(5);
  original->transform().localPosition({1, 2, 3});
  original->AddComponent<Holder>()->value = 42;
  SceneObject* child = scene().CreateObject("wing", &original->transform());
  child->SetActive(false);
  child->AddComponent<Recorder>(&log, "wing");
  // Drops the original wing's Awake. The copied recorder carries the same log pointer and tag, so
  // without this its line could not be told from the original's.
  log.clear();

  SceneObject* parent = scene().CreateObject("fleet");
  SceneObject* copy = scene().Instantiate(*original, &parent->transform());
  EXPECT_EQ(copy->name(), "ship");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 3));
  ASSERT_NE(copy->GetComponent<Holder>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Holder>()->value, 42);
  // The copy must own its component: equal values in a shared instance would pass the check above
  // but tie the two ships together.
  EXPECT_NE(copy->GetComponent<Holder>(), original->GetComponent<Holder>());
  Transform* wing = copy->transform().Find("wing");
  ASSERT_NE(wing, nullptr);
  EXPECT_FALSE(wing->gameObject().activeSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"wing:Awake"})) << "inactive copy wakes but is not enabled";
}

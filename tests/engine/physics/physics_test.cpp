// Physics: trigger contacts through the frame step (enter, stay, exit, filters, activity,
// destruction, order), collider shapes under rotation and scale, the grid, and the queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/hash_grid.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;

namespace {

using Lines = std::vector<std::string>;

// Writes "<self> enter|stay|exit <other> @<fixed step>" for every trigger callback it gets.
struct TriggerLog : Component {
  Lines* log = nullptr;
  // Optional reaction. Put runs it after the line is written, so a reaction that destroys,
  // deactivates or spawns objects cannot change or hide the line for the event that set it off.
  std::function<void(const char* event, Collider& other)> react;

  explicit TriggerLog(Lines* l) : log(l) {}
  void Put(const char* event, Collider& other) {
    // Rounds instead of truncating, because the quotient of two floating-point times can land just
    // under a whole number: 2.9999999 has to read as step 3. PhysicsWorldTest::StepNow uses the
    // same formula, which is what makes the expected lines comparable.
    long step = std::lround(Engine::Get().clock().fixedTime() / Engine::Get().clock().fixedDeltaTime());
    log->push_back(name() + " " + event + " " + other.name() + " @" + std::to_string(step));
    if (react) react(event, other);
  }
  void OnTriggerEnter(Collider& other) override { Put("enter", other); }
  void OnTriggerStay(Collider& other) override { Put("stay", other); }
  void OnTriggerExit(Collider& other) override { Put("exit", other); }
};

// Moves its object by a fixed offset every fixed step.
struct Drift : Component {
  // An offset per fixed step, not a speed per second, as no delta time is multiplied in: {0.2, 0,
  // 0} moves the object 8 units over 40 steps.
  Vector3 velocity;
  explicit Drift(Vector3 v) : velocity(v) {}
  void FixedUpdate() override { transform().localPosition(transform().localPosition() + velocity); }
};

// Runs a job once, in its object's next Update.
struct OnNextUpdate : Component {
  std::function<void()> run;
  void Update() override {
    // Takes the job out into a local before running it. A moved-from std::function has an
    // unspecified value, so `run` is emptied by hand; doing that before the call means the job
    // runs once only, and a job that stores a new `run` keeps it.
    if (auto job = std::move(run)) {
      run = nullptr;
      job();
    }
  }
};

class PhysicsWorldTest : public EngineTest {
 protected:
  PhysicsWorld& physics() { return engine.physics(); }

  // Runs 60 fps frames until `n` more fixed steps (and contact passes) have happened.
  void FixedSteps(int n) {
    // Aims half a step short of the n-th step, so rounding in the accumulated time can neither end
    // the loop early nor add a step. From step 10 with n = 3 the target is 12.5 steps: 12 is still
    // below it, 13 ends the loop.
    double target = engine.clock().fixedTime() + (n - 0.5) * engine.clock().fixedDeltaTime();
    while (engine.clock().fixedTime() < target) engine.Step();
  }
  long StepNow() { return std::lround(engine.clock().fixedTime() / engine.clock().fixedDeltaTime()); }
  std::string At(long step) { return " @" + std::to_string(step); }

  // Makes a trigger box whose size is its full edge lengths, so the default reaches 1 unit from
  // its centre on each side. Tests rely on creation order: within a pair, the object made first is
  // reported first.
  SceneObject* Zone(const std::string& name, Vector3 position, Vector3 size = {2, 2, 2}) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().position(position);
    o->AddComponent<BoxCollider>(size)->isTrigger(true);
    o->AddComponent<TriggerLog>(&log);
    return o;
  }
  // Solid unless asked otherwise. Two solid balls report nothing to each other, so balls may
  // overlap freely and the log still holds only their contacts with triggers.
  SceneObject* Ball(const std::string& name, Vector3 position, float radius = 0.5f, bool trigger = false) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().position(position);
    o->AddComponent<SphereCollider>(radius)->isTrigger(trigger);
    o->AddComponent<TriggerLog>(&log);
    return o;
  }

  Lines log;
};

}  // namespace

TEST_F(PhysicsWorldTest, TriggerPairEntersThenStaysEveryStepThenExits) {
  Zone("zone", {0, 0, 0});
  SceneObject* ball = Ball("ball", {0.5f, 0, 0});
  FixedSteps(3);
  long s = StepNow();
  // After three steps the newest is s, so the first contact pass was s - 2: it gives the enters,
  // and the next two passes give the stays. The zone's line precedes the ball's because the zone
  // was created first.
  EXPECT_EQ(log, (Lines{"zone enter ball" + At(s - 2), "ball enter zone" + At(s - 2),  //
                      "zone stay ball" + At(s - 1), "ball stay zone" + At(s - 1),    //
                      "zone stay ball" + At(s), "ball stay zone" + At(s)}));
  log.clear();
  ball->transform().position({10, 0, 0});
  FixedSteps(2);
  // Two passes ran after the move. The exit belongs to the first, StepNow() - 1, and the second
  // must add nothing, since a contact that has ended is forgotten.
  EXPECT_EQ(log, (Lines{"zone exit ball" + At(StepNow() - 1), "ball exit zone" + At(StepNow() - 1)}));
  EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(PhysicsWorldTest, PairsThatCannotReportStaySilent) {
  struct Case {
    const char* what;
    std::function<void(PhysicsWorld&, SceneObject* a, SceneObject* b)> setUp;
  };
  const Case cases[] = {
      {"two solid colliders",
       [](PhysicsWorld&, SceneObject* a, SceneObject*) { a->GetComponent<Collider>()->isTrigger(false); }},
      {"layers that ignore each other",
       [](PhysicsWorld& w, SceneObject* a, SceneObject* b) {
         a->layer(3);
         b->layer(5);
         w.IgnoreLayerCollision(5, 3);
       }},
      {"a pair told to ignore each other",
       [](PhysicsWorld& w, SceneObject* a, SceneObject* b) {
         w.IgnoreCollision(*a->GetComponent<Collider>(), *b->GetComponent<Collider>());
       }},
      {"colliders of one object",
       [](PhysicsWorld&, SceneObject* a, SceneObject* b) {
         // Moves b out of reach, so the only overlap left is between a's own trigger box and the
         // sphere added to it.
         b->transform().position({50, 0, 0});
         a->AddComponent<SphereCollider>(1.0f);
       }},
  };
  for (const Case& c : cases) {
    SceneObject* a = Zone("a", {0, 0, 0});
    SceneObject* b = Ball("b", {0, 0, 0});
    c.setUp(physics(), a, b);
    FixedSteps(2);
    // log.front() on an empty list would be undefined, but GoogleTest evaluates the streamed
    // message only when the check fails, and then the log has a line.
    EXPECT_TRUE(log.empty()) << c.what << ": " << log.front();
    scene().Clear();
    engine.Step();
    log.clear();
  }
}

TEST_F(PhysicsWorldTest, LayerMatrixIsSymmetricAndChecksItsRange) {
  physics().IgnoreLayerCollision(2, 7);
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(7, 2));
  EXPECT_FALSE(physics().GetIgnoreLayerCollision(2, 2));
  physics().IgnoreLayerCollision(7, 2, false);
  EXPECT_FALSE(physics().GetIgnoreLayerCollision(2, 7));
  skyhull_test::LogCapture warnings;
  // An out-of-range call warns once, even with both layers bad as here. The query with layer 32
  // also warns and answers false, which makes two lines in all.
  physics().IgnoreLayerCollision(-1, 40);
  EXPECT_FALSE(physics().GetIgnoreLayerCollision(32, 0));
  EXPECT_EQ(warnings.lines.size(), 2u);
}

TEST_F(PhysicsWorldTest, IgnoringAnOverlappingPairSendsItsExitAndUnignoringEntersAgain) {
  SceneObject* zone = Zone("zone", {0, 0, 0});
  SceneObject* ball = Ball("ball", {0, 0, 0});
  FixedSteps(1);
  log.clear();
  Collider& a = *zone->GetComponent<Collider>();
  Collider& b = *ball->GetComponent<Collider>();
  // The pair is given as (b, a), asked for as (a, b) and later released as (a, b): argument order
  // must not matter. Ignoring a live contact ends it at the next pass, as if the two had parted.
  physics().IgnoreCollision(b, a);
  EXPECT_TRUE(physics().GetIgnoreCollision(a, b));
  FixedSteps(2);
  EXPECT_EQ(log, (Lines{"zone exit ball" + At(StepNow() - 1), "ball exit zone" + At(StepNow() - 1)}));
  log.clear();
  physics().IgnoreCollision(a, b, false);
  FixedSteps(1);
  EXPECT_EQ(log, (Lines{"zone enter ball" + At(StepNow()), "ball enter zone" + At(StepNow())}));
}

TEST_F(PhysicsWorldTest, DeactivatedObjectsLeaveWithAnExitAndTakePartInNothing) {
  // The ball overlaps the zone and a trigger sphere that does not reach the zone.
  Zone("zone", {0, 0, 0});
  // The ball covers x from 0.5 to 1.5. The zone ends at x = 1 and the other sphere starts at 1.1,
  // so the ball touches both while those two stay 0.1 apart.
  SceneObject* ball = Ball("ball", {1, 0, 0});
  Ball("other", {1.6f, 0, 0}, 0.5f, true);
  FixedSteps(1);
  EXPECT_EQ(physics().colliderCount(), 3u);
  log.clear();

  ball->SetActive(false);
  EXPECT_EQ(physics().colliderCount(), 2u);
  FixedSteps(3);
  // The exit reaches the sides whose components are still active, then nothing more comes.
  long exitStep = StepNow() - 2;
  EXPECT_EQ(log, (Lines{"zone exit ball" + At(exitStep), "other exit ball" + At(exitStep)}));

  log.clear();
  ball->SetActive(true);
  FixedSteps(1);
  std::string t = At(StepNow());
  // The ball's place in the order is still between zone and other, as when it was created:
  // switching an object off and on does not move it to the end.
  EXPECT_EQ(log, (Lines{"zone enter ball" + t, "ball enter zone" + t, "ball enter other" + t, "other enter ball" + t}));
}

TEST_F(PhysicsWorldTest, DisablingOnlyTheColliderSendsExitsToBothSides) {
  Zone("zone", {0, 0, 0});
  SceneObject* ball = Ball("ball", {0, 0, 0});
  FixedSteps(1);
  log.clear();
  // Unlike SetActive(false), this leaves the ball's TriggerLog active, so the ball hears its own
  // exit too.
  ball->GetComponent<Collider>()->enabled(false);
  FixedSteps(2);
  EXPECT_EQ(log, (Lines{"zone exit ball" + At(StepNow() - 1), "ball exit zone" + At(StepNow() - 1)}));
}

TEST_F(PhysicsWorldTest, DestructionLeavesItsPairsSilently) {
  // Done from an Update, after the frame's contact pass: the whole object, the collider alone,
  // and an object switched off then destroyed in the same frame (destruction wins).
  const std::function<void(Scene&, SceneObject*)> destroys[] = {
      [](Scene& s, SceneObject* o) { s.Destroy(o); },
      [](Scene& s, SceneObject* o) { s.Destroy(o->GetComponent<Collider>()); },
      [](Scene& s, SceneObject* o) {
        // Deactivation alone would send the zone an exit at the next pass. Destroying the object
        // before that pass has to cancel it.
        o->SetActive(false);
        s.Destroy(o);
      },
  };
  for (const auto& destroy : destroys) {
    Zone("zone", {0, 0, 0});
    SceneObject* ball = Ball("ball", {0, 0, 0});
    FixedSteps(1);
    // The job captures `destroy` and `ball` by reference. That works only as long as the step just
    // below runs it, within the same loop turn, while both still exist.
    ball->AddComponent<OnNextUpdate>()->run = [&] { destroy(scene(), ball); };
    engine.Step();
    log.clear();
    FixedSteps(2);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(physics().contactCount(), 0u);
    scene().Clear();
    engine.Step();
    log.clear();
  }
}

TEST_F(PhysicsWorldTest, CallbacksComeInOneOrderExitsEntersThenStays) {
  // Two zones; "a" leaves zone 1 while "b" enters it and "c" stays in zone 2.
  Zone("zone1", {0, 0, 0});
  Zone("zone2", {10, 0, 0});
  SceneObject* a = Ball("a", {0, 0, 0});
  SceneObject* b = Ball("b", {5, 0, 0});
  Ball("c", {10, 0, 0});
  FixedSteps(1);
  log.clear();
  a->transform().position({-5, 0, 0});
  b->transform().position({0, 0, 0});
  FixedSteps(1);
  std::string t = At(StepNow());
  EXPECT_EQ(log, (Lines{"zone1 exit a" + t, "a exit zone1" + t, "zone1 enter b" + t, "b enter zone1" + t,
                      "zone2 stay c" + t, "c stay zone2" + t}));
}

namespace {

// A busy little scene: zones (one turned and scaled), trigger spheres and drifting solid balls
// from a fixed seed, and a "fleet" of small balls on the first zone that ignore it (all but
// one), enough for whole runs of colliders ignoring one trigger; run for a number of steps, the
// whole callback log comes back.
Lines RunBusyScene(Engine& engine, BroadPhase mode, Lines& log) {
  engine.physics().SetBroadPhase(mode);
  Scene& scene = engine.scene();
  // The generator is local and freshly seeded, so every run draws the same numbers in the same
  // order. Runs are compared with one another and not with a stored log, so the exact values do
  // not matter.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-6, 6), speed(-0.2f, 0.2f), size(0.2f, 0.8f);
  for (int i = 0; i < 6; ++i) {
    SceneObject* z = scene.CreateObject("zone" + std::to_string(i));
    z->transform().position({pos(rng), 0, pos(rng)});
    z->transform().eulerAngles({0, 30.0f * i, 10.0f * i});
    z->transform().localScale({1 + 0.3f * i, 1, 1});
    z->AddComponent<BoxCollider>(Vector3(3, 1, 1.5f))->isTrigger(true);
    z->AddComponent<TriggerLog>(&log);
    z->AddComponent<Drift>(Vector3(speed(rng), 0, speed(rng)));
  }
  for (int i = 0; i < 60; ++i) {
    SceneObject* s = scene.CreateObject("ball" + std::to_string(i));
    s->transform().position({pos(rng), 0, pos(rng)});
    s->layer(i % 3);
    s->AddComponent<SphereCollider>(size(rng))->isTrigger(i % 7 == 0);
    s->AddComponent<TriggerLog>(&log);
    s->AddComponent<Drift>(Vector3(speed(rng), 0, speed(rng)));
  }
  auto* zone0 = scene.Find("zone0")->GetComponent<BoxCollider>();
  for (int i = 0; i < 200; ++i) {
    SceneObject* s = scene.CreateObject("fleet" + std::to_string(i));
    // Four rows of 50: x runs from -0.25 to 0.24 and z from 0 to 0.3 around zone0's centre. Zone0
    // reaches 1.5 along x and 0.75 along z, so the whole fleet starts inside it.
    s->transform().position(zone0->transform().position() + Vector3(0.01f * (i % 50) - 0.25f, 0, 0.1f * (i / 50)));
    auto* ball = s->AddComponent<SphereCollider>(0.05f);
    s->AddComponent<TriggerLog>(&log);
    // Ball 150, the first of the fourth row, is the one that still reports to zone0. It sits amid
    // balls that ignore the zone, so a broad phase that skips such balls in bulk must not skip
    // this one.
    if (i != 150) engine.physics().IgnoreCollision(*ball, *zone0);
  }
  engine.physics().IgnoreLayerCollision(1, 2);
  const long start = std::lround(engine.clock().fixedTime() / engine.clock().fixedDeltaTime());
  // Exactly 40 contact passes, whatever fraction of a step earlier runs left in the clock.
  const double end = engine.clock().fixedTime() + 39.5 * engine.clock().fixedDeltaTime();
  while (engine.clock().fixedTime() < end) engine.Step();
  // Steps counted from the scene's start, so runs at different times compare.
  Lines out;
  for (const std::string& line : log) {
    // Turns absolute steps into steps since `start`: with start 120, "zone0 enter ball3 @125"
    // becomes "zone0 enter ball3 @5". rfind takes the last '@', the one Put wrote, so a name
    // containing that sign would not upset it.
    size_t at = line.rfind('@');
    out.push_back(line.substr(0, at + 1) + std::to_string(std::stol(line.substr(at + 1)) - start));
  }
  // The engine and the log are shared with the next run, so the scene, the layer rule and the log
  // are all put back here. A rule or line left over would make the runs differ for reasons other
  // than the broad phase.
  scene.Clear();
  engine.Step();
  engine.physics().IgnoreLayerCollision(1, 2, false);
  log.clear();
  return out;
}

}  // namespace

TEST_F(PhysicsWorldTest, SameSceneGivesTheSameLogWithEitherBroadPhase) {
  Lines first = RunBusyScene(engine, BroadPhase::Grid, log);
  Lines again = RunBusyScene(engine, BroadPhase::Grid, log);
  Lines allPairs = RunBusyScene(engine, BroadPhase::AllPairs, log);
  Lines runs = RunBusyScene(engine, BroadPhase::Runs, log);
  Lines chosen = RunBusyScene(engine, BroadPhase::Auto, log);
  // Equal logs prove nothing if they are empty, so the first must be long, and the loop at the end
  // requires enters, stays and exits in it.
  ASSERT_GT(first.size(), 100u);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first, allPairs);
  EXPECT_EQ(first, runs);
  EXPECT_EQ(first, chosen);
  for (const char* event : {" enter ", " stay ", " exit "})
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [&](const std::string& l) { return l.find(event) != std::string::npos; }))
        << event;
}

// Colliders that ignore one partner each fill runs of their own, numbered as partners come;
// after thousands of partners that came and went, the numbering starts again from the ones
// still in the world, which must keep their own runs (a run skipped whole by its partner).
TEST_F(PhysicsWorldTest, CollidersIgnoringOnePartnerKeepTheirRunsAfterThousandsOfPartners) {
  physics().SetBroadPhase(BroadPhase::Runs);
  SceneObject* z1 = Zone("z1", {0, 0, 0}, {4, 4, 4});
  SceneObject* z2 = Zone("z2", {0, 0, 0}, {4, 4, 4});
  auto ignoring = [&](const std::string& name, SceneObject* zone) {
    SceneObject* b = Ball(name, {0.1f, 0, 0}, 0.2f);
    physics().IgnoreCollision(*b->GetComponent<Collider>(), *zone->GetComponent<Collider>());
    return b;
  };
  ignoring("before", z1);
  for (int i = 0; i < 2100; ++i) {  // two partners each: past the 4,096 numbers
    SceneObject* a = scene().CreateObject("a");
    SceneObject* b = scene().CreateObject("b");
    a->transform().position({100, 0, 0});
    b->transform().position({-100, 0, 0});
    physics().IgnoreCollision(*a->AddComponent<SphereCollider>(0.1f), *b->AddComponent<SphereCollider>(0.1f));
    scene().Destroy(a);
    scene().Destroy(b);
    if (i % 100 == 0) engine.Step();
  }
  engine.Step();
  ignoring("after", z2);
  log.clear();
  FixedSteps(1);
  // The check is about which contacts exist, so the lines are sorted. "before" ignores z1 and has
  // been in z2 since the steps above, hence a stay; "after" ignores z2 and has just come, hence an
  // enter with z1. The two zones are both triggers and keep reporting to each other.
  std::sort(log.begin(), log.end());
  const std::string t = At(StepNow());
  EXPECT_EQ(log, (Lines{"after enter z1" + t, "before stay z2" + t, "z1 enter after" + t, "z1 stay z2" + t,
                      "z2 stay before" + t, "z2 stay z1" + t}));
}

TEST_F(PhysicsWorldTest, BoxesTurnAndScaleWithTheirObject) {
  // Two balls on either diagonal of a long thin plank: both lie inside the axis-aligned box
  // around the turned plank, but only one is inside the plank itself.
  struct Case {
    const char* what;
    Vector3 colliderSize, objectScale;
  };
  // Both cases give the same 5 by 1 by 0.2 plank. Unturned it reaches 0.1 along z, far from the
  // balls at z = 1.2 and -1.2. Turned by 45 degrees its bounds reach about 1.84 in x and z, which
  // takes in both balls, so a test on bounds alone would report two contacts.
  const Case cases[] = {{"size on the collider", {5, 1, 0.2f}, {1, 1, 1}},
                        {"size from the object's scale", {1, 1, 1}, {5, 1, 0.2f}}};
  for (const Case& c : cases) {
    SceneObject* plank = scene().CreateObject("plank");
    plank->transform().localScale(c.objectScale);
    plank->AddComponent<BoxCollider>(c.colliderSize)->isTrigger(true);
    plank->AddComponent<TriggerLog>(&log);
    Ball("up", {1.2f, 0, 1.2f}, 0.2f);
    Ball("down", {1.2f, 0, -1.2f}, 0.2f);
    FixedSteps(1);
    EXPECT_TRUE(log.empty()) << c.what << ": " << log.front();
    plank->transform().eulerAngles({0, 45, 0});
    FixedSteps(1);
    // Asks the transform which ball lies along the plank, so the test does not depend on the sense
    // of a positive turn. For that ball local z is about 0; for the other it is about 1.7 in size,
    // or 8.5 with the scaled plank, so 0.5 tells them apart.
    Vector3 up = plank->transform().InverseTransformPoint({1.2f, 0, 1.2f});
    std::string expected = std::fabs(up.z) < 0.5f ? "up" : "down";
    std::string t = At(StepNow());
    EXPECT_EQ(log, (Lines{"plank enter " + expected + t, expected + " enter plank" + t})) << c.what;
    scene().Clear();
    engine.Step();
    log.clear();
  }
}

TEST_F(PhysicsWorldTest, SphereRadiusAndCentreScaleWithTheObject) {
  SceneObject* parent = scene().CreateObject("parent");
  parent->transform().localScale({2, 2, 2});
  SceneObject* ball = scene().CreateObject("ball", &parent->transform());
  // The world scale is the product with the parent's: (2, 3, -2). The radius follows the axis of
  // largest size, 0.5 * 3 = 1.5, and the collider's centre (1, 0, 0) moves to x = 2.
  ball->transform().localScale({1, 1.5f, -1});
  auto* sphere = ball->AddComponent<SphereCollider>(0.5f);
  sphere->center({1, 0, 0});
  ball->AddComponent<TriggerLog>(&log);
  EXPECT_FLOAT_EQ(sphere->worldRadius(), 1.5f);
  EXPECT_EQ(sphere->worldShape().center, Vector3(2, 0, 0));

  // A point-sized trigger 1.2 from the centre: inside the scaled sphere, outside the unscaled.
  Ball("probe", {3.2f, 0, 0}, 0, true);
  FixedSteps(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "probe enter ball" + At(StepNow())), 1);
  log.clear();
  ball->transform().localScale({0.5f, 0.5f, 0.5f});
  FixedSteps(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "probe exit ball" + At(StepNow())), 1);
}

TEST_F(PhysicsWorldTest, ShapeCentresMatchTheTransformUnderTurnedAndStretchedParents) {
  SceneObject* parent = scene().CreateObject("parent");
  parent->transform().SetPositionAndRotation({3, 1, -2}, Quaternion::Euler(0, 30, 0));
  parent->transform().localScale({2, 1, 0.5f});
  SceneObject* child = scene().CreateObject("child", &parent->transform());
  child->transform().localPosition({1, 0, 2});
  child->transform().localEulerAngles({0, 0, 45});
  auto* box = child->AddComponent<BoxCollider>(Vector3(1, 2, 3));
  auto* sphere = child->AddComponent<SphereCollider>(1.0f);
  for (Collider* c : {static_cast<Collider*>(box), static_cast<Collider*>(sphere)}) {
    c->center({1, 1, 0});
    Vector3 expected = child->transform().TransformPoint({1, 1, 0});
    EXPECT_LT(Vector3::Distance(c->worldShape().center, expected), 1e-4f);
  }
  // Half extents are half the size times the scale, axis by axis: 0.5 * 2, 1 * 1 and 1.5 * 0.5.
  // The child's own 45-degree turn plays no part in it. The sphere takes the largest axis, 1 * 2.
  EXPECT_EQ(box->worldShape().half, Vector3(1, 1, 0.75f));
  EXPECT_FLOAT_EQ(sphere->worldRadius(), 2);
}

TEST_F(PhysicsWorldTest, InstantiatedCollidersKeepTheirSettings) {
  SceneObject* original = scene().CreateObject("food");
  auto* sphere = original->AddComponent<SphereCollider>(2.0f);
  sphere->isTrigger(true);
  sphere->center({0, 1, 0});
  SceneObject* copy = scene().Instantiate(*original);
  auto* copied = copy->GetComponent<SphereCollider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->isTrigger());
  EXPECT_FLOAT_EQ(copied->radius(), 2.0f);
  EXPECT_EQ(copied->center(), Vector3(0, 1, 0));
  EXPECT_TRUE(copied->inWorld());
  EXPECT_EQ(physics().colliderCount(), 2u);
}

TEST_F(PhysicsWorldTest, CallbacksMayDestroyDeactivateCreateAndMoveMidPass) {
  Zone("zone", {0, 0, 0});
  SceneObject* victim = Ball("victim", {0, 0, 0});
  SceneObject* sleeper = Ball("sleeper", {0.2f, 0, 0});
  SceneObject* mover = Ball("mover", {-0.2f, 0, 0});
  auto* zoneLog = scene().Find("zone")->GetComponent<TriggerLog>();
  zoneLog->react = [&](const char* event, Collider& other) {
    if (std::string(event) != "enter") return;
    if (&other.gameObject() == victim) {
      scene().Destroy(victim);
    } else if (&other.gameObject() == sleeper) {
      sleeper->SetActive(false);
    } else if (&other.gameObject() == mover) {
      // Teleporting in the middle of a pass does not alter that pass: the mover still gets its
      // enter, and its exit comes from the next one.
      mover->transform().position({50, 0, 0});
      Ball("spawned", {0, 0, 0});
    }
  };
  FixedSteps(3);
  // Serial order: zone, victim, sleeper, mover. The victim still hears its enter (it lives to
  // the end of the frame); the sleeper, switched off by the zone, hears nothing; the mover is
  // gone the next pass, and the ball spawned mid-pass enters then.
  long s = StepNow() - 2;
  EXPECT_EQ(log, (Lines{"zone enter victim" + At(s), "victim enter zone" + At(s), "zone enter sleeper" + At(s),
                      "zone enter mover" + At(s), "mover enter zone" + At(s),
                      "zone exit sleeper" + At(s + 1), "zone exit mover" + At(s + 1), "mover exit zone" + At(s + 1),
                      "zone enter spawned" + At(s + 1), "spawned enter zone" + At(s + 1),
                      "zone stay spawned" + At(s + 2), "spawned stay zone" + At(s + 2)}));
}

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestSurfaceOnTheMaskedLayers) {
  SceneObject* box = scene().CreateObject("box");
  box->transform().position({0, 0, 10});
  box->AddComponent<BoxCollider>(Vector3(2, 2, 2));
  SceneObject* sphere = scene().CreateObject("sphere");
  sphere->transform().position({0, 0, 5});
  sphere->layer(4);
  sphere->AddComponent<SphereCollider>(1.0f)->isTrigger(true);
  SceneObject* turned = scene().CreateObject("turned");
  turned->transform().position({10, 0, 0});
  turned->transform().eulerAngles({0, 45, 0});
  turned->AddComponent<BoxCollider>(Vector3(2, 2, 2));

  RaycastHit hit;
  // The direction has length 3 and the result is still in world units: the sphere at z = 5 with
  // radius 1 is met at 4. It is a trigger, so rays hit triggers as well as solid colliders.
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 3}, hit));
  EXPECT_EQ(hit.collider, sphere->GetComponent<Collider>());
  EXPECT_FLOAT_EQ(hit.distance, 4);
  EXPECT_EQ(hit.point, Vector3(0, 0, 4));
  EXPECT_EQ(hit.normal, Vector3(0, 0, -1));

  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, INFINITY, ~(1 << 4)));
  EXPECT_EQ(hit.collider, box->GetComponent<Collider>());
  EXPECT_FLOAT_EQ(hit.distance, 9);
  EXPECT_EQ(hit.normal, Vector3(0, 0, -1));

  // A turned box shows an edge to the ray: it enters at the corner, sqrt(2) before the centre.
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, turned->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-4f);
  // At the corner two faces are equally near, so which one gives the normal is open. Either has an
  // x component of size sqrt(0.5).
  EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-4f);

  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f)) << "short of everything";
  EXPECT_FALSE(physics().Raycast({0, 0, 5}, {0, 0, -1}, hit)) << "starts inside the sphere, nothing behind";
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a ray with no direction";
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 1, 0}, hit));
}

TEST_F(PhysicsWorldTest, OverlapSphereListsOverlappingCollidersOldestFirst) {
  SceneObject* far = Ball("far", {5, 0, 0});
  SceneObject* near = Ball("near", {1, 0, 0});
  SceneObject* zone = Zone("zone", {-1.5f, 0, 0});
  zone->layer(2);
  // Puts the oldest ball sqrt(1.2 * 1.2 + 1) = 1.56 from the origin, just over the 1.5 at which it
  // would touch the query sphere. Its bounds still overlap the query's, so it has to be ruled out
  // by the exact shape.
  far->transform().position({1.2f, 0, 1});
  auto all = physics().OverlapSphere({0, 0, 0}, 1);
  EXPECT_EQ(all, (std::vector<Collider*>{near->GetComponent<Collider>(), zone->GetComponent<Collider>()}));
  EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 1, 1 << 2), (std::vector<Collider*>{zone->GetComponent<Collider>()}));
  EXPECT_TRUE(physics().OverlapSphere({0, NAN, 0}, 1).empty());
}

TEST(WorldShape, OverlapTestsAreExactForEachPairOfShapes) {
  const Quaternion none = Quaternion::identity();
  struct Case {
    const char* what;
    WorldShape a, b;
    bool overlaps;
  };
  // Touching counts as overlap: centres 2 apart with radii 1 and 1. At the box corner the sphere
  // is 0.3 * sqrt(2) = 0.42 away, under its radius 0.5, and at 1.4 it is 0.57 away, over it. The
  // turned cubes reach 0.5 * sqrt(2) = 0.71 towards the other: from 1.2 that ends at 0.49, inside
  // the face at 0.5, and from 1.25 at 0.54, short of it.
  const Case cases[] = {
      {"spheres that touch", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1), true},
      {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.01f, 0, 0}, 1), false},
      {"sphere near a box corner", WorldShape::Sphere({1.3f, 1.3f, 0}, 0.5f),
       WorldShape::Box({0, 0, 0}, none, {1, 1, 1}), true},
      {"sphere past a box corner, inside its bounds", WorldShape::Sphere({1.4f, 1.4f, 0}, 0.5f),
       WorldShape::Box({0, 0, 0}, none, {1, 1, 1}), false},
      {"sphere on a turned box face", WorldShape::Sphere({1.6f, 0, 0}, 0.2f),
       WorldShape::Box({0, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 1, 1}), true},
      {"boxes face to face", WorldShape::Box({0, 0, 0}, none, {1, 1, 1}),
       WorldShape::Box({1.99f, 0, 0}, none, {1, 1, 1}), true},
      {"turned box reaching a face", WorldShape::Box({0, 0, 0}, none, {0.5f, 0.5f, 0.5f}),
       WorldShape::Box({1.2f, 0, 0}, Quaternion::Euler(0, 45, 0), {0.5f, 0.5f, 0.5f}), true},
      {"turned box short of a face", WorldShape::Box({0, 0, 0}, none, {0.5f, 0.5f, 0.5f}),
       WorldShape::Box({1.25f, 0, 0}, Quaternion::Euler(0, 45, 0), {0.5f, 0.5f, 0.5f}), false},
      {"edges crossing", WorldShape::Box({0, 0, 0}, none, {1, 1, 1}),
       WorldShape::Box({-1.8f, 0, -1.8f}, Quaternion::Euler(45, 45, 0), {1, 1, 1}), true},
      // No face of either box separates these; only the cross product of two edges does.
      {"edges apart", WorldShape::Box({0, 0, 0}, none, {1, 1, 1}),
       WorldShape::Box({-2.4f, 0, -2.4f}, Quaternion::Euler(45, 45, 0), {1, 1, 1}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.what;
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.what << " (swapped)";
  }
}

TEST(HashGrid, QueriesVisitEveryIntersectingBoxOnce) {
  // Typical small boxes with a few huge ones; a set of points; and boxes far from the origin.
  struct Case {
    const char* what;
    float spread, minHalf, maxHalf, hugeHalf;
  };
  const Case cases[] = {{"fleet with zones", 60, 0.3f, 0.5f, 8},
                        {"points", 10, 0, 0, 0},
                        {"far away", 1e7f, 0.5f, 2, 50}};
  for (const Case& c : cases) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-c.spread, c.spread), half(c.minHalf, c.maxHalf);
    std::vector<Bounds> boxes;
    for (int i = 0; i < 2000; ++i) {
      float h = i % 200 == 0 ? c.hugeHalf : half(rng);
      boxes.push_back(Bounds({pos(rng), pos(rng) * 0.05f, pos(rng)}, {2 * h, 2 * h, 2 * h}));
    }
    // Masks: every third box is on a bit the queries leave out.
    std::vector<uint32_t> masks;
    for (size_t i = 0; i < boxes.size(); ++i) masks.push_back(i % 3 == 0 ? 2u : 1u);
    HashGrid grid;
    grid.Build(boxes, masks);
    std::vector<uint32_t> found;
    for (size_t q = 0; q < boxes.size(); q += 7) {
      found.clear();
      grid.Query(boxes[q], 1u, [&](uint32_t i) {
        // The exact test is made here, so the grid is free to hand over boxes that are merely
        // near. An intersecting box visited twice would be recorded twice, and adjacent_find below
        // catches that once the list is sorted.
        if (boxes[i].Intersects(boxes[q])) found.push_back(i);
      });
      std::sort(found.begin(), found.end());
      ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "visited twice";
      std::vector<uint32_t> expected;
      for (uint32_t i = 0; i < boxes.size(); ++i)
        if (masks[i] == 1u && boxes[i].Intersects(boxes[q])) expected.push_back(i);
      ASSERT_EQ(found, expected) << c.what << ", query " << q;
    }
  }
}

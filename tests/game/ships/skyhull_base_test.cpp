// The ship core: formation points, score-driven values, searchlight growth, the chase, the
// arena edge, target choice, firing rate, growth limits and destruction.
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/random.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "framework/event/event_const.h"
#include "game/data/main_config.h"
#include "game/ships/bullet_target_transform.h"
#include "game/ships/ship_fixture.h"

using engine::Vector3;
using EventDispatchSync::EventConst;
using skyhull_test::EventRecorder;
using skyhull_test::ShipTestHost;
using GS = SBGameStatus::GameStatus;

namespace {

// Each test gets its own seeded world from the fixture, spawns plain hosts into it, sets their
// state by hand and then either calls a ship method directly or steps the engine and reads the
// result. The world already holds the player's ship and the floor food, so food and event counts
// are compared with a value taken beforehand or recorded from a known moment. Tests that loop over
// cases in running time place the hosts far apart or deactivate them before the next case, because
// a leftover ship could be chased or shot at.
class SkyhullBaseTest : public skyhull_test::ShipWorldTest {
 protected:
  // Planes of `host`'s fleet that a bullet was fired at: marked, or already shot down.
  static int32_t ShotsTaken(const SkyhullBase& host, int32_t startChildren) {
    // A plane is marked Deading when a bullet is fired at it and leaves the list only when it is
    // shot down, so shots in flight and shots landed are added up. With 60 planes at the start, 57
    // left and 2 of those marked, the result is 60 - 57 + 2 = 5. The sum holds only while the
    // fleet gains no planes.
    int32_t marked = 0;
    for (const auto& c : host.skyhullChildrenList)
      if (c && c->ShootedStatus() == ShootedStatus::Deading) ++marked;
    return startChildren - host.childAirPlaneCount() + marked;
  }
  static float ZoneLength(const SkyhullBase& host) { return host.shooterCollider->transform().localScale().z; }
};

// The exact count matters because SpwnAirChilds uses the number of points as the upper limit of a
// fleet. Calling InitTriangleOffset again does not leave the list at 1252, so a repeated call also
// changes that limit.
TEST_F(SkyhullBaseTest, FormationHas1252PointsFilledFromTheInside) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  ASSERT_NE(host, nullptr);
  const auto& points = host->trianglePointList;
  ASSERT_EQ(points.size(), 1252u);
  // Height is left out because it has its own jitter, checked separately below. A sideways move of
  // length d changes this radius by at most d, which is why sqrt(0.5) = 0.707 can serve as the
  // tolerance.
  auto ringRadius = [](Vector3 p) { return std::sqrt(p.x * p.x + p.z * p.z); };
  // The innermost ring (rad 0.3) holds one point, the outermost (rad just below 8) 31; the
  // jitter moves a point at most sqrt(0.5^2 + 0.5^2) sideways and 0.2 up or down.
  EXPECT_NEAR(ringRadius(points.front()), 0.3f, 0.71f);
  // The points run from the inner ring outwards, so the last 31 entries, from index 1221 on, are
  // the outermost ring.
  for (size_t i = points.size() - 31; i < points.size(); ++i) EXPECT_NEAR(ringRadius(points[i]), 7.9f, 0.72f);
  for (const Vector3& p : points) EXPECT_LE(std::fabs(p.y), 0.2f);

  host->InitTriangleOffset();
  EXPECT_EQ(host->trianglePointList.size(), 1521u);
}

// The formation moves a fleet at the scene root four planes at a time; with any plane under a
// parent it goes one plane after the other. Both must leave every root plane in the same pose,
// to the bit: a seeded match would otherwise depend on which path a step took.
TEST_F(SkyhullBaseTest, FormationInLanesGivesThePosesOfOnePlaneAfterTheOther) {
  // 203 is 50 groups of four and three planes left over, so the remainder after the last full
  // group is compared too. The offset and the yaw of 40 keep the host's own pose from dropping out
  // of the calculation.
  ShipTestHost* host = SpawnHost({3, 0, -2}, 40, 203);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->childAirPlaneCount(), 203);
  std::vector<engine::Transform*> planes;
  for (const auto& c : host->skyhullChildrenList) planes.push_back(&c->transform());
  // Scattered poses: planes far from their points, most turned further away than one step.
  engine::Random random(21);
  // The generator has a fixed seed, so a failure repeats with the same poses. The planes have no
  // parent at this point, which makes their local poses world poses as well.
  for (engine::Transform* t : planes)
    t->SetLocalPositionAndRotation(random.insideUnitSphere() * 12.0f, random.rotation());
  struct Pose {
    Vector3 p;
    engine::Quaternion q;
  };
  // Both runs must start from identical input, so the scattered poses are copied out before the
  // first run moves the planes.
  std::vector<Pose> start;
  for (engine::Transform* t : planes) start.push_back({t->localPosition(), t->localRotation()});
  auto restore = [&] {
    for (size_t i = 0; i < planes.size(); ++i) planes[i]->SetLocalPose(start[i].p, start[i].q);
  };
  // Comparing bytes is stricter than ==, which would accept 0.0f and -0.0f as equal although their
  // bits differ.
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };

  // The second call continues from the poses the first one left, with its time moved on by one
  // step (4.25 + 0.02 = 4.27), so a tiny difference in the first call carries into the second. The
  // other run has to repeat exactly these two calls.
  host->UpdateFormation(true, 4.25f, 0.02f);
  host->UpdateFormation(false, 4.27f, 0.02f);  // out of play every plane heads for one origin
  std::vector<Pose> lanes;
  for (engine::Transform* t : planes) lanes.push_back({t->localPosition(), t->localRotation()});
  // The host's own results are kept here because the second run overwrites childAim and childQua.
  const Vector3 laneAim = host->childAim;
  const engine::Quaternion laneLook = host->childQua;

  // The poses go back while every plane is still at the root, the same state in which they were
  // saved.
  restore();
  // The first plane under an object at the origin: the formation takes the one-by-one walk.
  engine::SceneObject* holder = engine.scene().CreateObject("Holder");
  // Passing false keeps the local pose instead of the world pose. The transforms the host works
  // with are refreshed afterwards, so that the next UpdateFormation goes by the new parent.
  planes[0]->SetParent(&holder->transform(), false);
  host->RefreshChildTransforms();
  host->UpdateFormation(true, 4.25f, 0.02f);
  host->UpdateFormation(false, 4.27f, 0.02f);
  // Plane 0 is left out: it now hangs under the holder, and the promise of equal poses covers only
  // planes at the root.
  for (size_t i = 1; i < planes.size(); ++i) {
    const Vector3 p = planes[i]->localPosition();
    const engine::Quaternion q = planes[i]->localRotation();
    ASSERT_TRUE(same(p.x, lanes[i].p.x) && same(p.y, lanes[i].p.y) && same(p.z, lanes[i].p.z)) << i;
    ASSERT_TRUE(same(q.x, lanes[i].q.x) && same(q.y, lanes[i].q.y) && same(q.z, lanes[i].q.z) && same(q.w, lanes[i].q.w))
        << i;
  }
  EXPECT_TRUE(same(host->childAim.x, laneAim.x) && same(host->childAim.z, laneAim.z));
  EXPECT_TRUE(same(host->childQua.w, laneLook.w) && same(host->childQua.y, laneLook.y));
}

// The expected numbers follow simple rules. The interval is 3.3 / score but no longer than 0.33,
// so 20 children give 0.165. The eating radius is 1.5 + 0.001 per child, so 33 give 1.533. The
// forward shift is -1 + 0.01 per child and stops at 0, so 33 give -0.67 and 1000 give 0. Score 0
// needs the upper limit on the interval, as there is nothing to divide by. No frame is stepped:
// the values must be right as soon as the spawn returns.
TEST_F(SkyhullBaseTest, ScoreSetsShotIntervalEatingRadiusAndFormationShift) {
  struct Case {
    int32_t children;
    float interval, eatRadius, forwardDistance;
  };
  const Case cases[] = {
      {0, 0.33f, 1.5f, -1.0f},      {10, 0.33f, 1.51f, -0.9f},    {20, 0.165f, 1.52f, -0.8f},
      {33, 0.1f, 1.533f, -0.67f},   {1000, 0.0033f, 2.5f, 0.0f},
  };
  float x = -40;
  for (const Case& c : cases) {
    ShipTestHost* host = SpawnHost({x += 20, 0, 0}, 0, c.children);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Score(), c.children);
    EXPECT_NEAR(host->shootDymCD, c.interval, 1e-5f) << c.children;
    EXPECT_NEAR(host->FoodCollider->radius(), c.eatRadius, 1e-4f) << c.children;
    EXPECT_NEAR(host->forwardDistance, c.forwardDistance, 1e-5f) << c.children;
  }
}

// The recorder is created before the host so that it hears the events of the spawn itself. Three
// children must give at least three events; the lower bound leaves room for others raised while
// spawning. Losing one child then adds exactly one.
TEST_F(SkyhullBaseTest, EveryScoreChangeRaisesTheRankingEvent) {
  EventRecorder<std::any> rank(EventConst::UpdateUIRank);
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 3);
  ASSERT_NE(host, nullptr);
  const size_t afterSpawn = rank.values.size();
  EXPECT_GE(afterSpawn, 3u);
  host->skyhullChildrenList.back()->OnBeDestroy(nullptr, "");
  EXPECT_EQ(rank.values.size(), afterSpawn + 1);
  EXPECT_EQ(std::any_cast<int32_t>(rank.values.back()), 0);
}

// The length is recomputed only when the count is a multiple of ten, as base + 0.1 * (count / 10),
// and otherwise keeps its last value. It therefore depends on the path: 19 children give 5.1 on
// the way up from 10 but 5.2 on the way down from 20. The order of the steps is part of the test
// and cannot be shuffled.
TEST_F(SkyhullBaseTest, SearchlightGrowsPerFullTenChildrenAndHoldsBetween) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  ASSERT_NE(host, nullptr);
  // The field is the base from which growth is calculated, while the transform holds the length in
  // use. Both are set because the first case, 9 children, triggers no recalculation and reads the
  // transform as it was left here.
  host->shootterColliderScale = Vector3(2, 2, 5);
  host->shooterCollider->transform().localScale(host->shootterColliderScale);
  // Children are added or removed one at a time, but the engine steps only once the wanted count
  // is reached.
  auto setChildren = [&](int32_t n) {
    while (host->childAirPlaneCount() < n) host->AddSkyhullChild();
    while (host->childAirPlaneCount() > n) host->skyhullChildrenList.back()->OnBeDestroy(nullptr, "");
    engine.Step();
  };
  // Growth 0.1 per step (the shipped table).
  const std::pair<int32_t, float> steps[] = {{9, 5.0f}, {10, 5.1f}, {19, 5.1f}, {20, 5.2f},
                                             {19, 5.2f}, {11, 5.2f}, {10, 5.1f}};
  for (auto [n, length] : steps) {
    setChildren(n);
    EXPECT_NEAR(ZoneLength(*host), length, 1e-5f) << n << " children";
  }
}

// The cases bracket each limit from both sides: the near one lies between 3.5 and 6, the far one
// between 9.5 and 11, and the angle between 19 and 25 degrees. One negative bearing checks that
// the cone also opens to the left.
TEST_F(SkyhullBaseTest, ChasesTheFirstHostAheadWithinItsBand) {
  struct Case {
    float distance, bearing;
    bool chased;
  };
  const Case cases[] = {{6, 0, true},   {6, 15, true},  {6, -19, true}, {6, 25, false},
                        {3.5f, 0, false}, {11, 0, false}, {9.5f, 10, true}};
  for (const Case& c : cases) {
    ShipTestHost* chaser = SpawnHost({0, 0, 0}, 0, 0);
    // At yaw 0 the chaser looks along +z, so a bearing turns into x = sin and z = cos. For
    // distance 6 at 25 degrees the other host stands at about (2.54, 0, 5.44).
    const float rad = c.bearing * engine::Mathf::Deg2Rad;
    ShipTestHost* ahead = SpawnHost({std::sin(rad) * c.distance, 0, std::cos(rad) * c.distance}, 0, 0);
    ASSERT_TRUE(chaser && ahead);
    // SpawnHost does not set this status, so the test does it before the first step.
    chaser->status = SkyhullStatus::Alive;
    engine.Step();
    engine.Step();
    EXPECT_EQ(chaser->ChaseAir == &ahead->transform(), c.chased) << c.distance << " at " << c.bearing;
    // The next pair spawns at the same origin, so this pair must be out of play or it could be
    // picked as the target instead.
    chaser->gameObject().SetActive(false);
    ahead->gameObject().SetActive(false);
  }
}

// Starting at 9.5, near the far limit, gives the chaser room to close in for 0.3 seconds without
// passing the near limit, which would end the chase. Once the target is gone the speed must be
// back at the normal value within 0.1 seconds, not just falling towards it.
TEST_F(SkyhullBaseTest, ChasingApproachesTheChaseSpeedAndDropsOutsideTheBand) {
  ShipTestHost* chaser = SpawnHost({0, 0, 0}, 0, 0);
  ShipTestHost* ahead = SpawnHost({0, 0, 9.5f}, 0, 0);
  ASSERT_TRUE(chaser && ahead);
  chaser->status = SkyhullStatus::Alive;
  const SkyhullMoveCfg& move = chaser->cfg.moveStructs;
  StepSeconds(0.3);
  ASSERT_TRUE(chaser->ChaseAir == &ahead->transform());
  EXPECT_GT(chaser->speed, move.speed);
  EXPECT_LE(chaser->speed, move.chaseSpeed);
  ahead->gameObject().SetActive(false);
  StepSeconds(0.1);
  EXPECT_TRUE(chaser->ChaseAir == nullptr);
  EXPECT_FLOAT_EQ(chaser->speed, move.speed);
}

// The host is put at (7.2, 0, 9.6), which is 12 from the centre along the unit direction (0.6,
// 0.8). Pulled back to the radius of 10 it must stand at (6, 0, 8); clamping x and z separately
// would leave it where it was.
TEST_F(SkyhullBaseTest, ArenaEdgePullsTheHostBackInTheSameDirection) {
  tables.mainCfg->currentRadius = 10;
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  ASSERT_NE(host, nullptr);
  host->transform().position(Vector3(12 * 0.6f, 0, 12 * 0.8f));
  engine.Step();
  engine.Step();
  EXPECT_EQ(host->transform().position(), Vector3(6, 0, 8));
}

// Marking a child does not take it out of the list, so the search runs from the back and skips
// marked ones. Each plane thus draws one bullet at a time.
TEST_F(SkyhullBaseTest, TargetsTheNewestUnmarkedChildThenTheBareHost) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 3);
  ASSERT_NE(host, nullptr);
  auto& fleet = host->skyhullChildrenList;
  TargetTransform first = host->OnGetTransform();
  EXPECT_EQ(first.SkyhullType, SkyhullType::SkyhullChild);
  EXPECT_TRUE(first.Target == &fleet[2]->transform());
  fleet[2]->ShootedStatus(ShootedStatus::Deading);
  EXPECT_TRUE(host->OnGetTransform().Target == &fleet[1]->transform());
  // A child answers for its fleet.
  EXPECT_TRUE(fleet[0]->OnGetTransform().Target == &fleet[1]->transform());
  fleet[1]->ShootedStatus(ShootedStatus::Deading);
  fleet[0]->ShootedStatus(ShootedStatus::Deading);
  // The host itself is unmarked here but still is no target: it can be aimed at only once its list
  // of children is empty, not when all of them are marked.
  EXPECT_FALSE(host->OnGetTransform().HasTarget());

  ShipTestHost* bare = SpawnHost({20, 0, 0}, 0, 0);
  TargetTransform self = bare->OnGetTransform();
  EXPECT_EQ(self.SkyhullType, SkyhullType::SkyhullHost);
  EXPECT_TRUE(self.Target == &bare->transform());
  bare->ShootedStatus(ShootedStatus::Deading);
  EXPECT_FALSE(bare->OnGetTransform().HasTarget());
}

// The ranges come from the shot interval. In one second 10 children at 0.33 give 1 / 0.33, about 3
// shots, and 20 at 0.165 give about 6; the margin covers where the first shot falls. A host
// without children fires nothing, although its interval is also 0.33.
TEST_F(SkyhullBaseTest, FiresFromItsChildrenAtTheIntervalOfItsScore) {
  // Shooters face +z with a long zone; the target fleets sit 5 ahead, too big to run out.
  struct Case {
    int32_t children, minShots, maxShots;
  };
  const Case cases[] = {{0, 0, 0}, {10, 3, 4}, {20, 5, 7}};
  float x = -30;
  for (const Case& c : cases) {
    x += 20;
    ShipTestHost* shooter = SpawnHost({x, 0, 0}, 0, c.children);
    // Sixty planes are far more than the seven shots allowed at most, so the target always has an
    // unmarked plane left. It faces +z as well, away from the shooter.
    ShipTestHost* target = SpawnHost({x, 0, 5}, 0, 60, 5);
    ASSERT_TRUE(shooter && target);
    shooter->shootterColliderScale = Vector3(4, 2, 9);
    shooter->shooterCollider->transform().localScale(shooter->shootterColliderScale);
    StepSeconds(1.0);
    const int32_t shots = ShotsTaken(*target, 60);
    EXPECT_GE(shots, c.minShots) << c.children << " children";
    EXPECT_LE(shots, c.maxShots) << c.children << " children";
    shooter->gameObject().SetActive(false);
    target->gameObject().SetActive(false);
  }
}

// The searchlight remembers which plane a collider belongs to; it must answer as the search up
// the objects would, also once the plane's component is being destroyed and after it is gone.
TEST_F(SkyhullBaseTest, ShootedOfAnswersAsTheSearchUpTheObjects) {
  // The remembered answers are checked against a fresh search, because a remembered pointer could
  // outlive the component it names.
  ShipTestHost* shooter = SpawnHost({0, 0, 0}, 0, 0);
  ShipTestHost* target = SpawnHost({0, 0, 5}, 0, 3, 5);
  ASSERT_TRUE(shooter && target);
  auto search = [](engine::Collider& c) { return c.gameObject().GetComponentInParent<ICanBeShooted>(); };
  SkyhullChild* plane = target->skyhullChildrenList.front().Get();
  ASSERT_NE(plane, nullptr);
  engine::Collider* body = plane->BodyCollider();
  engine::Collider* hostBody = target->SkyhullCollider.Get();
  ASSERT_TRUE(body && hostBody);
  for (int i = 0; i < 2; ++i) {  // the second answer comes from the memory
    // The casts turn the plane and the host into the interface pointer that ShootedOf returns, so
    // both sides of the comparison have the same type.
    EXPECT_EQ(shooter->ShootedOf(*body), static_cast<ICanBeShooted*>(plane));
    EXPECT_EQ(shooter->ShootedOf(*hostBody), static_cast<ICanBeShooted*>(target));  // on the parent
  }
  // Only the component is destroyed. Its object and collider remain, so the collider can still be
  // asked about. Until the frame ends the expected answer is whatever the search gives, not a
  // fixed value.
  engine.scene().Destroy(plane);
  EXPECT_EQ(shooter->ShootedOf(*body), search(*body));
  engine.Step();  // the component is freed at the end of the frame
  EXPECT_EQ(search(*body), nullptr);
  EXPECT_EQ(shooter->ShootedOf(*body), nullptr);
  // Forgetting the plane must not disturb the answer for another collider of the same fleet.
  EXPECT_EQ(shooter->ShootedOf(*hostBody), static_cast<ICanBeShooted*>(target));
}

// A shooter of 30 has an interval of 3.3 / 30 = 0.11, so half a second is enough for several
// shots. The zone is made wide and long enough to take in a target 2 ahead, so a result of no
// shots means that fire was held, not that nothing was seen.
TEST_F(SkyhullBaseTest, OverlappingBigFleetsHoldTheirFire) {
  // Target fleets 2 apart: one of 30 (its radius and the shooter's overlap), one of 9.
  struct Case {
    int32_t targetChildren;
    bool fired;
  };
  const Case cases[] = {{30, false}, {9, true}};
  float x = -20;
  for (const Case& c : cases) {
    x += 20;
    ShipTestHost* shooter = SpawnHost({x, 0, 0}, 0, 30);
    ShipTestHost* target = SpawnHost({x, 0, 2}, 0, c.targetChildren, 5);
    ASSERT_TRUE(shooter && target);
    shooter->shootterColliderScale = Vector3(6, 2, 9);
    shooter->shooterCollider->transform().localScale(shooter->shootterColliderScale);
    StepSeconds(0.5);
    EXPECT_EQ(ShotsTaken(*target, c.targetChildren) > 0, c.fired) << c.targetChildren;
    shooter->gameObject().SetActive(false);
    target->gameObject().SetActive(false);
  }
}

// A child's place is the formation point with its own index, so a fleet cannot outgrow the list of
// points. Asking for 1253 stops at 1252, and a further single add changes nothing.
TEST_F(SkyhullBaseTest, SpwnAirChildsStopsAtTheFormationPoints) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  ASSERT_NE(host, nullptr);
  host->SpwnAirChilds(1253);
  EXPECT_EQ(host->childAirPlaneCount(), 1252);
  EXPECT_EQ(host->Score(), 1252);
  host->AddSkyhullChild();
  EXPECT_EQ(host->childAirPlaneCount(), 1252);
}

// A marked host must not grow, or a bullet already on its way to the bare ship would find a fleet
// there. With the flag set, gaining children also puts the host's status back to Alive. The flag
// lives in this test's own tables, so it needs no reset.
TEST_F(SkyhullBaseTest, HostUnderFireGainsNoChildUnlessTheReviveFlagIsSet) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  ASSERT_NE(host, nullptr);
  host->ShootedStatus(ShootedStatus::Deading);
  host->SpwnAirChilds(2);
  EXPECT_EQ(host->childAirPlaneCount(), 0);
  tables.UserCfg->isPlayerReLiveDebug = true;
  host->SpwnAirChilds(2);
  EXPECT_EQ(host->childAirPlaneCount(), 2);
  EXPECT_EQ(host->ShootedStatus(), ShootedStatus::Alive);
}

// The host is moved away from the origin and turned by 90 degrees, so a point used without the
// host's transform would not match.
TEST_F(SkyhullBaseTest, NewChildrenJoinAtTheirFormationPointInTheHostsColour) {
  ShipTestHost* host = SpawnHost({5, 0, 5}, 90, 2, 7);
  ASSERT_NE(host, nullptr);
  SkyhullChild* child = host->skyhullChildrenList[1].Get();
  EXPECT_TRUE(child->skyhullBase == host);
  EXPECT_EQ(child->ShootedStatus(), ShootedStatus::Alive);
  EXPECT_TRUE(host->material == tables.SkyhullCfg->GetMaterial(0, 7));
  // The point is turned into world space first and orginChild is added afterwards, so that offset
  // does not rotate with the host. This is checked before any step, since the formation moves the
  // planes from then on.
  const Vector3 expected = host->orginChild + host->transform().TransformPoint(host->trianglePointList[1]);
  EXPECT_EQ(child->transform().position(), expected);
}

TEST_F(SkyhullBaseTest, DestroyedBareHostScattersFoodAndCreditsItsKiller) {
  EventRecorder<KillInfo> notices(EventConst::UpdateKillInfo);
  EventRecorder<std::any> playerKills(EventConst::UpdatePlayerKillUI);
  EventRecorder<std::any> killLeft(EventConst::UpdateKillLeft);
  SkyhullPlayer* killer = player();
  killer->UserName("Ace");
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0, 4);
  ASSERT_NE(host, nullptr);
  host->UserName("Rook");
  // The hall floor already holds food, so only the difference counts, and it is taken after the
  // spawn.
  const size_t foodBefore = factory()->FoodFactory.ActiveList().size();

  // The host has no children, so this one call destroys it. The counters and the notices are
  // checked without a step, while the ten pieces of food are counted only half a second later.
  host->OnBeDestroy(killer, "Ace");
  EXPECT_EQ(host->DeadNum, 1);
  EXPECT_EQ(killer->KillNum(), 1);
  EXPECT_EQ(killLeft.values.size(), 1u);
  ASSERT_EQ(notices.values.size(), 1u);
  EXPECT_EQ(notices.values[0].KillerName, "Ace");
  EXPECT_EQ(notices.values[0].DeaderName, "Rook");
  EXPECT_EQ(notices.values[0].killcolor, killer->uIColor.LightColor);
  EXPECT_EQ(notices.values[0].deaderColor, tables.mainCfg->GetUIColor(4).LightColor);
  EXPECT_EQ(playerKills.values.size(), 1u);
  StepSeconds(0.5);
  EXPECT_EQ(factory()->FoodFactory.ActiveList().size(), foodBefore + 10);
}

// While a child is left, destroying the host has no effect, even with a killer named. The child
// has to go first and the call has to be repeated. Without a killer the death and the change in
// ships left still count, but there is no kill notice and no credit.
TEST_F(SkyhullBaseTest, DestructionWaitsForTheLastChildAndCreditsNobodyWithoutAKiller) {
  EventRecorder<KillInfo> notices(EventConst::UpdateKillInfo);
  EventRecorder<std::any> killLeft(EventConst::UpdateKillLeft);
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 1);
  ASSERT_NE(host, nullptr);
  host->OnBeDestroy(player(), "Ace");
  EXPECT_EQ(host->DeadNum, 0);
  EXPECT_TRUE(killLeft.values.empty());

  host->skyhullChildrenList[0]->OnBeDestroy(nullptr, "");
  host->OnBeDestroy(nullptr, "");
  EXPECT_EQ(host->DeadNum, 1);
  EXPECT_EQ(player()->KillNum(), 0);
  EXPECT_EQ(killLeft.values.size(), 1u);
  EXPECT_TRUE(notices.values.empty());
}

// Both pieces lie well within the eating radius of 1.5, the first about 0.58 away, so distance
// cannot explain the different outcome; only the food's status does.
TEST_F(SkyhullBaseTest, EatingZoneClaimsOnlyFoodLyingOnTheFloor) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  ASSERT_NE(host, nullptr);
  FoodBase* lying = factory()->FoodFactory.SpawnObject("Game/Food/FoodBase", Vector3(0.5f, 0.3f, 0));
  FoodBase* falling = factory()->CreatFood(Vector3(-0.5f, 0.3f, 0), Vector3(-0.6f, 0.3f, 0));
  ASSERT_TRUE(lying && falling);
  // The piece is taken straight from the pool, so its status is set by hand, whereas CreatFood
  // starts a piece that is still falling to its second position.
  lying->foodStatus = FoodBase::FoodStatus::OnGround;
  StepSeconds(0.1);
  EXPECT_EQ(lying->foodStatus, FoodBase::FoodStatus::OnEating);
  EXPECT_EQ(falling->foodStatus, FoodBase::FoodStatus::OnGrounding);
  StepSeconds(1.5);
  // Both end up as children: the falling piece once it has landed.
  EXPECT_EQ(host->childAirPlaneCount(), 2);
}

// The mouth remembers which piece a collider belongs to; it must answer as the search up the
// objects would, also once the piece's component is being destroyed and after it is gone.
TEST_F(SkyhullBaseTest, FoodOfAnswersAsTheSearchUpTheObjects) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  // At 20 away the piece is far outside the eating radius, so the host cannot claim it during the
  // step below.
  FoodBase* piece = factory()->FoodFactory.SpawnObject("Game/Food/FoodBase", Vector3(20.0f, 0.3f, 0));
  ASSERT_TRUE(host && piece);
  engine::Collider* body = piece->gameObject().GetComponentInChildren<engine::Collider>();
  ASSERT_NE(body, nullptr);
  auto search = [](engine::Collider& c) { return c.gameObject().GetComponentInParent<FoodBase>(); };
  for (int i = 0; i < 2; ++i) EXPECT_EQ(host->FoodOf(*body), piece);  // the second from the memory
  engine.scene().Destroy(piece);
  EXPECT_EQ(host->FoodOf(*body), search(*body));
  engine.Step();  // the component is freed at the end of the frame
  EXPECT_EQ(search(*body), nullptr);
  EXPECT_EQ(host->FoodOf(*body), nullptr);
}

// There is one crown object for the whole match, and it is moved under the champion rather than
// created for each host.
TEST_F(SkyhullBaseTest, ChampionCrownSitsOnTheChampion) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 0);
  ASSERT_NE(host, nullptr);
  engine::SceneObject* crown = GameMain::Ins()->GameLogic()->CrownObj.Get();
  ASSERT_NE(crown, nullptr);
  host->SetChampion(true);
  EXPECT_TRUE(host->isChampion());
  EXPECT_EQ(crown->transform().parent(), &host->transform());
  EXPECT_EQ(crown->transform().localPosition(), Vector3(0, 0.4f, 0));
  host->SetChampion(false);
  EXPECT_FALSE(host->isChampion());
}

}  // namespace

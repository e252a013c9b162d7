// Child planes: leaving the fleet when shot down, the food they drop, and pool reuse.
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/trail_renderer.h"
#include "game/data/main_config.h"
#include "game/ships/bullet_target_transform.h"
#include "game/ships/ship_fixture.h"

using engine::Vector3;
using skyhull_test::ShipTestHost;

namespace {

using SkyhullChildTest = skyhull_test::ShipWorldTest;

// These tests call OnBeDestroy on planes directly, without bullets, and then look at both sides of
// the split: the host that lost the plane and the plane that went back to the pool. A released
// plane is not freed, so a raw pointer taken beforehand can still be read and can be recognised
// when another host receives it. The drop rate is a percentage, and only 0 and 100 are tried,
// where chance plays no part: ten planes drop nothing or ten pieces.
TEST_F(SkyhullChildTest, FoodRateDecidesWhetherADestroyedChildDropsFood) {
  struct Case {
    int32_t rate;
    size_t dropped;
  };
  for (const Case c : {Case{0, 0}, Case{100, 10}}) {
    shipCfg().AirChildFoodRate = c.rate;
    ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 10);
    ASSERT_NE(host, nullptr);
    // Taken for each case after the spawn, because food on the floor and from the previous case
    // stays in the list. The subtraction below is unsigned, so a shrinking list would show up as a
    // huge number.
    const size_t before = factory()->FoodFactory.ActiveList().size();
    while (host->childAirPlaneCount() > 0) host->skyhullChildrenList.back()->OnBeDestroy(host, "");
    EXPECT_EQ(factory()->FoodFactory.ActiveList().size() - before, c.dropped) << c.rate << "%";
    host->gameObject().SetActive(false);
  }
}

// No frame is stepped, so the host must update itself within the call. Going from 21 to 20
// children gives an interval of 3.3 / 20 = 0.165 and a radius of 1.5 + 0.02 = 1.52.
TEST_F(SkyhullChildTest, HostReflectsTheSmallerFleetAtOnce) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 21);
  ASSERT_NE(host, nullptr);
  SkyhullChild* hit = host->skyhullChildrenList[20].Get();
  hit->OnBeDestroy(nullptr, "");
  EXPECT_EQ(host->Score(), 20);
  EXPECT_NEAR(host->shootDymCD, 0.165f, 1e-5f);
  EXPECT_NEAR(host->FoodCollider->radius(), 1.52f, 1e-5f);
  EXPECT_TRUE(hit->skyhullBase == nullptr);
  EXPECT_FALSE(hit->gameObject().activeSelf());  // back in the pool
  EXPECT_EQ(hit->OnGetAirHost(), nullptr);
  EXPECT_FALSE(hit->OnGetTransform().HasTarget());
}

TEST_F(SkyhullChildTest, ReusedChildStartsAliveWithAFreshTrailInItsNewHostsColour) {
  ShipTestHost* first = SpawnHost({0, 0, 0}, 0, 1, 3);
  ASSERT_NE(first, nullptr);
  SkyhullChild* child = first->skyhullChildrenList[0].Get();
  // The plane goes into the pool marked, so the Alive check below proves that joining a host
  // resets the status.
  child->ShootedStatus(ShootedStatus::Deading);
  const int32_t clears = child->trail->clearCount();
  child->OnBeDestroy(nullptr, "");

  ShipTestHost* second = SpawnHost({20, 0, 0}, 0, 1, 6);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->skyhullChildrenList[0].Get(), child);  // the idle plane came back
  EXPECT_TRUE(child->skyhullBase == second);
  EXPECT_EQ(child->ShootedStatus(), ShootedStatus::Alive);
  // More than one clear must happen between leaving and joining, or the trail could stretch from
  // the old place to the new host.
  EXPECT_GT(child->trail->clearCount(), clears + 1);
  EXPECT_EQ(child->trail->startColor(), tables.mainCfg->GetUIColor(6).LightColor);
  EXPECT_TRUE(child->skinBase != nullptr);
  EXPECT_TRUE(child->skinBase->renderers[0].material == shipCfg().GetMaterial(0, 6));
}

// The samples at 0.4 and 0.6 seconds lie on either side of the change, with enough distance to
// allow for the length of a frame.
TEST_F(SkyhullChildTest, TrailSettlesHalfASecondAfterJoining) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 1);
  ASSERT_NE(host, nullptr);
  SkyhullChild* child = host->skyhullChildrenList[0].Get();
  const float templateTime = child->trail->time();
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(child->trail->time(), templateTime);
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(child->trail->time(), SkyhullChild::kTrailTime);
}

TEST_F(SkyhullChildTest, OwnSearchlightNeverSeesItsChildren) {
  ShipTestHost* host = SpawnHost({0, 0, 0}, 0, 3);
  ASSERT_NE(host, nullptr);
  auto& physics = engine.physics();
  SkyhullChild* child = host->skyhullChildrenList[0].Get();
  EXPECT_TRUE(physics.GetIgnoreCollision(*child->BodyCollider(), *host->shooterCollider));
  // The ignored pair must be lifted on release, because the plane may join another fleet next and
  // this host's searchlight then has to see it. The host's own body stays ignored.
  child->OnBeDestroy(nullptr, "");
  EXPECT_FALSE(physics.GetIgnoreCollision(*child->BodyCollider(), *host->shooterCollider));
  EXPECT_TRUE(physics.GetIgnoreCollision(*host->SkyhullCollider, *host->shooterCollider));
}

}  // namespace

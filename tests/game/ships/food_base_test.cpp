// FoodBase: the fall and the flight in fixed steps, claiming only on the floor, eaters that
// cannot take the piece, the arena edge, and colours by palette index.
#include "game/ships/food_base.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/haptics.h"
#include "engine/render/trail_renderer.h"
#include "game/data/main_config.h"
#include "game/ships/bullet_food_world.h"
#include "game/ships/combat_templates.h"

namespace {

using engine::Vector3;
using Status = FoodBase::FoodStatus;

// Throws pieces through the factory and follows them by status and by their active flag. Throw
// ends with a frame of no time, so Start has run but no fixed step has been used up, and a test
// can count steps from there. Landed then steps until the piece is no longer OnGrounding, so hosts
// should stand clear of the spot if the piece is to be left unclaimed. Pooled takes an inactive
// object as one that went back to the factory.
class FoodBaseTest : public combat_test::CombatWorld {
 protected:
  // A piece thrown from `from` to land at `to`, started (its first fixed step is the next one).
  FoodBase* Throw(Vector3 from, Vector3 to) {
    FoodBase* food = factory().CreatFood(from, to);
    engine.Step(0.0);
    return food;
  }
  FoodBase* Landed(Vector3 at) {
    FoodBase* food = Throw(at, at);
    while (food->foodStatus == Status::OnGrounding) FixedStep();
    return food;
  }
  bool Pooled(FoodBase* food) { return !food->gameObject().activeSelf(); }
  Vector3 Floor(float x, float z) { return Vector3(x, mainCfg().foodY, z); }
};

TEST_F(FoodBaseTest, FallTakes34StepsAndFlightTakes20) {
  // The player stands about 17.7 from the landing point (3, 2), so the piece comes to rest
  // unclaimed and the flight starts only with the direct OnEated call.
  SkyhullBase* player = MakeHost(Vector3(15, 0, 15), 0, true);
  FoodBase* food = Throw(Vector3(0, 2, 0), Floor(3, 2));
  ASSERT_NE(food, nullptr);
  int fall = 0;
  // The cap of 100 ends the loop if the piece never lands, and the count then fails the check. At
  // 0.02 s a step, 34 steps are 0.68 s of fall and 20 are 0.40 s of flight.
  while (food->foodStatus == Status::OnGrounding && fall < 100) {
    FixedStep();
    ++fall;
  }
  EXPECT_EQ(fall, 34);
  EXPECT_EQ(food->foodStatus, Status::OnGround);
  EXPECT_NEAR(Vector3::Distance(food->transform().position(), Floor(3, 2)), 0.0f, 1e-4f);

  // Read before the claim, so the check below measures just what this one piece adds.
  const int32_t impacts = engine.haptics().impactCount();
  food->OnEated(player);
  ASSERT_EQ(food->foodStatus, Status::OnEating);
  int flight = 0;
  while (!Pooled(food) && flight < 100) {
    FixedStep();
    ++flight;
  }
  EXPECT_EQ(flight, 20);
  EXPECT_EQ(player->childAirPlaneCount(), 1);
  EXPECT_EQ(engine.haptics().impactCount(), impacts + 1);
  EXPECT_TRUE(factory().FoodFactory.ActiveList().empty());
  // The piece is deactivated rather than destroyed, so it can still be read here. Its target must
  // be empty by now, or a reused piece would start out with the last eater.
  EXPECT_EQ(food->target.Get(), nullptr);
}

TEST_F(FoodBaseTest, OnlyAPieceOnTheFloorCanBeClaimedAndOnlyOnce) {
  // Both eating zones touch the landing point all through the fall.
  SkyhullBase* left = MakeHost(Vector3(-1, 0, 0));
  SkyhullBase* right = MakeHost(Vector3(1, 0, 0));
  FoodBase* food = Throw(Vector3(0, 2, 0), Floor(0, 0));
  food->OnEated(left);  // a direct claim mid-air is refused as well
  while (food->foodStatus == Status::OnGrounding) {
    EXPECT_EQ(food->target.Get(), nullptr);
    FixedStep();
  }
  // The landing step's contact pass already claimed it, for one of the two.
  EXPECT_EQ(food->foodStatus, Status::OnEating);
  // Which host wins the landing step is left open, so the test reads the winner and makes the
  // other one try.
  SkyhullBase* eater = food->target.Get();
  ASSERT_TRUE(eater == left || eater == right);
  food->OnEated(eater == left ? right : left);
  EXPECT_EQ(food->target.Get(), eater);

  // 25 steps are more than the 20 a flight takes, so the piece has arrived.
  for (int i = 0; i < 25; ++i) FixedStep();
  EXPECT_TRUE(Pooled(food));
  EXPECT_EQ(eater->childAirPlaneCount(), 1);
  // With the winner at 1, a sum of 1 means the loser got nothing.
  EXPECT_EQ(left->childAirPlaneCount() + right->childAirPlaneCount(), 1);
}

TEST_F(FoodBaseTest, AnEaterThatCannotTakeThePieceGetsNothing) {
  enum class Eater { Deactivated, Destroyed, UnderFire };
  for (Eater how : {Eater::Deactivated, Eater::Destroyed, Eater::UnderFire}) {
    SCOPED_TRACE(static_cast<int>(how));
    SkyhullBase* host = MakeHost(Vector3(10, 0, 10));
    FoodBase* food = Landed(Floor(0, 0));
    // The claim is made while the host is still fit, and one step puts the piece in flight, so the
    // host is lost on the way and not before the claim.
    food->OnEated(host);
    FixedStep();
    switch (how) {
      case Eater::Deactivated: host->gameObject().SetActive(false); break;
      case Eater::Destroyed: scene().Destroy(&host->gameObject()); break;
      case Eater::UnderFire: host->ShootedStatus(::ShootedStatus::Deading); break;
    }
    for (int i = 0; i < 25 && !Pooled(food); ++i) FixedStep();
    EXPECT_TRUE(Pooled(food));
    // A destroyed host must not be read again. The other two are still there to be checked, and
    // are then removed so that the next round starts without them.
    if (how != Eater::Destroyed) {
      EXPECT_EQ(host->childAirPlaneCount(), 0);
      scene().Destroy(&host->gameObject());
    }
    FixedStep();
  }
}

TEST_F(FoodBaseTest, APieceLeavesAtItsFirstStepOutsideTheArena) {
  mainCfg().currentRadius = 10.0f;
  struct Case {
    const char* name;
    Vector3 from, to;
    float shrinkTo;  // the arena shrinks to this after the piece landed (0: no shrink)
  };
  for (const Case& c : {Case{"thrown across the edge", Vector3(8, 1, 0), Floor(14, 0), 0.0f},
                        Case{"left outside by the shrink", Floor(0, 9), Floor(0, 9), 8.0f}}) {
    SCOPED_TRACE(c.name);
    // Set again for each case, since the shrink below writes to the same shared table.
    mainCfg().currentRadius = 10.0f;
    FoodBase* food = Throw(c.from, c.to);
    if (c.shrinkTo > 0) {
      while (food->foodStatus == Status::OnGrounding) FixedStep();
      ASSERT_FALSE(Pooled(food));
      mainCfg().currentRadius = c.shrinkTo;
    }
    bool left = false;
    for (int i = 0; i < 60 && !left; ++i) {
      // The position is read before the step, so a piece must leave in exactly the step that
      // begins with it at or beyond the radius. The landed piece at z = 9 is outside once the
      // radius is 8 and goes at the next step; the thrown one starts about 8.06 out, inside 10,
      // and goes only after it has crossed.
      const bool outside = food->transform().position().magnitude() >= mainCfg().currentRadius;
      FixedStep();
      left = Pooled(food);
      EXPECT_EQ(left, outside) << "step " << i;
    }
    EXPECT_TRUE(left);
  }
}

TEST_F(FoodBaseTest, ColoursComeFromThePaletteIndex) {
  const MainConfig& cfg = mainCfg();
  FoodBase* food = factory().FoodFactory.SpawnObject(CombatTemplates::kFoodPath, true);
  ASSERT_NE(food, nullptr);
  // Without this the default colour check at the end could pass by comparing null with null.
  ASSERT_NE(food->coinDefMat, nullptr);
  struct Case {
    int32_t index;
    size_t expected;
  };
  // 2 and 9 pick their own entries, while 10 and -3 both give entry 0. The same index picks from
  // foodMats and from foodPsMats.
  for (const Case& c : {Case{2, 2}, Case{9, 9}, Case{10, 0}, Case{-3, 0}}) {
    food->SetColor(c.index);
    EXPECT_EQ(food->coinRender->material(), cfg.foodMats[c.expected]) << c.index;
    EXPECT_EQ(food->trailRender->material(), cfg.foodMats[c.expected]) << c.index;
    EXPECT_EQ(food->psRender->material(), cfg.foodPsMats[c.expected]) << c.index;
  }
  // The coin and the trail share one default material; the particles go back to their own.
  food->SetDefaultColor();
  EXPECT_EQ(food->coinRender->material(), food->coinDefMat);
  EXPECT_EQ(food->trailRender->material(), food->coinDefMat);
  EXPECT_EQ(food->psRender->material(), food->psDefMat);
}

}  // namespace

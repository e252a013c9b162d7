// BulletBase: speeds from the fire skill, the top speed, homing onto a moving target, vanishing
// with its target, retargeting a revived host, one bullet per marked plane, Over, colours.
#include "game/ships/bullet_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/trail_renderer.h"
#include "game/ai/skyhull_ai.h"
#include "game/data/skyhull_ai_config.h"
#include "game/data/main_config.h"
#include "game/ships/combat_templates.h"
#include "game/ships/skyhull_child.h"
#include "game/ships/bullet_food_world.h"

namespace {

using engine::Vector3;

// Tests fire bullets by hand in a small combat world and advance it one fixed step at a time. A
// shot marks its target Deading and puts a bullet on the factory's active list; the bullet homes
// in until it hits or loses its target, then is deactivated and returned to the pool. Hits are
// read from DeadNum, KillNum and the child count, since a pooled bullet no longer knows its target
// or its shooter.
class BulletBaseTest : public combat_test::CombatWorld {
 protected:
  // Fires as a host does (ShotBullet: mark, spawn, place, colour, arm); the new bullet.
  BulletBase* Fire(SkyhullBase& from, const TargetTransform& target, Vector3 pos) {
    // The count before the shot tells a new bullet from older ones still flying. If the list did
    // not grow the result is null; otherwise the newest is taken from its end.
    const size_t before = factory().BulletBaseFactory.ActiveList().size();
    from.ShotBullet(target, pos);
    const auto& flying = factory().BulletBaseFactory.ActiveList();
    return flying.size() > before ? flying.back().Get() : nullptr;
  }

  // Frames until every bullet is back in its pool; -1 when that takes more than `limit`.
  int FlyUntilAllPooled(int limit = 600) {
    // The step comes before the check, so the result counts from 1, even when nothing was flying.
    // The default limit of 600 steps of 0.02 s is 12 seconds.
    for (int frame = 1; frame <= limit; ++frame) {
      FixedStep();
      if (factory().BulletBaseFactory.ActiveList().empty()) return frame;
    }
    return -1;
  }

  // Aims at the host itself, whereas OnGetTransform offers one of its children while an unmarked
  // one is left.
  static TargetTransform HostTarget(SkyhullBase& host) {
    return TargetTransform(::SkyhullType::SkyhullHost, &host.transform());
  }

  // A half turn about the vertical axis points the shooter toward negative z. The tests that use
  // it place their targets at a larger z than the shooter.
  static void FaceAway(SkyhullBase& host) { host.transform().eulerAngles(Vector3(0, 180, 0)); }
};

TEST_F(BulletBaseTest, SpeedsComeFromTheFiringShipsFireSkill) {
  // The level is chosen before `bought` is read, because GetCurrentSkill answers for the level
  // current at the time of the call.
  tables.shopSkillCfg->SkillAttackRateIndex(2);
  const ShopSkillConfig::SkillProperty& bought = tables.shopSkillCfg->GetCurrentSkill(ShopSkillType::SkillAttackRate);
  SkyhullBase* player = MakeHost(Vector3(0, 0, -20), 0, true);
  SkyhullAI* bot = factory().CreatBot();
  ASSERT_NE(bot, nullptr);
  SkyhullAIConfigStruct& row = tables.SkyhullAICfg->SkyhullAIConfigStructs.back();
  // The index passed must be the row's own place in the table: the last of four rows is 3.
  bot->InitAICfg(row, static_cast<int32_t>(tables.SkyhullAICfg->SkyhullAIConfigStructs.size()) - 1);
  bot->SetSkinMaterials(0, 1);
  SkyhullBase* target = MakeHost(Vector3(0, 0, 20));

  struct Case {
    SkyhullBase* shooter;
    float speed;
    float acce;
  };
  // Start speed and acceleration depend on the shooter, the player's from the shop skill and the
  // bot's from its AI row, but both share the shop table's top speed.
  for (const Case& c : {Case{player, bought.value, bought.value2}, Case{bot, row.FireSkill.value, row.FireSkill.value2}}) {
    BulletBase* bullet = Fire(*c.shooter, HostTarget(*target), Vector3::zero());
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->speed, c.speed) << c.shooter->UserName();
    EXPECT_FLOAT_EQ(bullet->acceSpeed, c.acce) << c.shooter->UserName();
    EXPECT_FLOAT_EQ(bullet->maxSpeed, tables.shopSkillCfg->bulletMaxSpeed) << c.shooter->UserName();
    EXPECT_EQ(bullet->SkyhullFireHost.Get(), c.shooter);
    EXPECT_EQ(target->ShootedStatus(), ::ShootedStatus::Deading);
    // Clears the mark, otherwise the second pass would find Deading left over from the first shot
    // and prove nothing.
    target->ShootedStatus(::ShootedStatus::Alive);
  }
}

TEST_F(BulletBaseTest, AccelerationStopsJustAboveTheTopSpeed) {
  SkyhullBase* player = MakeHost(Vector3(0, 0, -45), 0, true);
  SkyhullBase* target = MakeHost(Vector3(0, 0, 45));
  BulletBase* bullet = Fire(*player, HostTarget(*target), player->transform().position());
  ASSERT_NE(bullet, nullptr);
  const float top = bullet->maxSpeed;
  // The speed grows in whole steps until it has passed the top, so it can overshoot by up to one
  // step's gain. With a top of 20 and a gain of 0.3, 19.9 becomes 20.2 and stays there. The factor
  // 1.0001 below allows for rounding in the repeated additions.
  const float oneFrame = bullet->acceSpeed * engine.clock().fixedDeltaTime();
  for (int i = 0; i < 150; ++i) FixedStep();  // 3 s: long past the ramp, far from the target
  // The bullet must still be flying, because a pooled one is set back to its start speed.
  ASSERT_TRUE(bullet->gameObject().activeSelf());
  EXPECT_GT(bullet->speed, top);
  EXPECT_LE(bullet->speed, top + oneFrame * 1.0001f);
}

TEST_F(BulletBaseTest, HomesOntoAMovingTargetAndCreditsTheFiringHost) {
  SkyhullBase* player = MakeHost(Vector3(0, 0, -15), 0, true);
  FaceAway(*player);
  SkyhullBase* target = MakeHost(Vector3(6, 0, 0));
  BulletBase* bullet = Fire(*player, HostTarget(*target), player->transform().position());
  ASSERT_NE(bullet, nullptr);

  // The target circles the origin at 4 units a second; the bullet must still get it.
  bool hit = false;
  for (int frame = 1; frame <= 600 && !hit; ++frame) {
    // Speed over radius gives the angle per second, times 0.02 s a step: about 0.013 radians, or
    // 0.08 units of path, each frame. Over 600 frames that is 8 radians, more than a full circle.
    const float a = 4.0f / 6.0f * 0.02f * static_cast<float>(frame);
    target->transform().position(Vector3(6 * std::cos(a), 0, 6 * std::sin(a)));
    FixedStep();
    // Inactive only means that the flight ended, which a lost target also causes; the counts below
    // show that it was a hit.
    hit = !bullet->gameObject().activeSelf();
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(target->DeadNum, 1);
  EXPECT_EQ(player->KillNum(), 1);
  EXPECT_TRUE(factory().BulletBaseFactory.ActiveList().empty());
  // A pooled bullet lets go of target and shooter, so its next use does not start with old ones.
  EXPECT_FALSE(bullet->targetTran.HasTarget());
  EXPECT_EQ(bullet->SkyhullFireHost.Get(), nullptr);
}

TEST_F(BulletBaseTest, VanishesWithoutEffectWhenItsTargetGoes) {
  // Three ways a target can go: switched off but still in the fleet, returned to its pool, or
  // destroyed outright.
  enum class Loss { Deactivated, Recycled, Destroyed };
  for (Loss loss : {Loss::Deactivated, Loss::Recycled, Loss::Destroyed}) {
    SCOPED_TRACE(static_cast<int>(loss));
    SkyhullBase* player = MakeHost(Vector3(0, 0, -20), 0, true);
    FaceAway(*player);
    SkyhullBase* target = MakeHost(Vector3(0, 0, 20), 2);
    // With two children in the fleet the offered target is a child, so the host stays while the
    // bullet's target goes.
    const TargetTransform aim = target->OnGetTransform();
    ASSERT_EQ(aim.SkyhullType, ::SkyhullType::SkyhullChild);
    auto* child = aim.Target->gameObject().GetComponent<SkyhullChild>();
    ASSERT_NE(child, nullptr);
    BulletBase* bullet = Fire(*player, aim, player->transform().position());
    ASSERT_NE(bullet, nullptr);
    // One step with the target present shows that the bullet stays in flight until the loss.
    FixedStep();
    ASSERT_TRUE(bullet->gameObject().activeSelf());
    // Counted after the shot, so effects of firing itself are not mistaken for an explosion.
    const size_t effects = factory().ParsystemResFactory.ActiveList().size();

    switch (loss) {
      case Loss::Deactivated: child->gameObject().SetActive(false); break;
      case Loss::Recycled: factory().SkyhullChildFactory.Recycle(child->ResPath, child); break;
      case Loss::Destroyed: scene().Destroy(&child->gameObject()); break;
    }
    EXPECT_NE(FlyUntilAllPooled(3), -1);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    EXPECT_EQ(player->KillNum(), 0);
    EXPECT_EQ(factory().ParsystemResFactory.ActiveList().size(), effects);  // no explosion
    // Both hosts are removed so that the next kind of loss starts without them.
    scene().Destroy(&player->gameObject());
    scene().Destroy(&target->gameObject());
    FixedStep();
  }
}

TEST_F(BulletBaseTest, RetargetsARevivedHostToItsNewestChild) {
  SkyhullBase* player = MakeHost(Vector3(0, 0, -30), 0, true);
  FaceAway(*player);
  SkyhullBase* target = MakeHost(Vector3(0, 0, 20));
  BulletBase* bullet = Fire(*player, HostTarget(*target), player->transform().position());
  ASSERT_NE(bullet, nullptr);
  for (int i = 0; i < 10; ++i) FixedStep();
  // Still under fire: the bare host stays the target.
  EXPECT_EQ(bullet->targetTran.Target.Get(), &target->transform());

  // Revival: alive again, with children.
  target->ShootedStatus(::ShootedStatus::Alive);
  // New children join the end of the list, so the bullet should move to index 2 of the three.
  target->SpwnAirChilds(3);
  ASSERT_EQ(target->childAirPlaneCount(), 3);
  SkyhullChild* newest = target->skyhullChildrenList.back().Get();
  FixedStep();
  EXPECT_EQ(bullet->targetTran.SkyhullType, ::SkyhullType::SkyhullChild);
  EXPECT_EQ(bullet->targetTran.Target.Get(), &newest->transform());
  // The new target is marked, so the fleet offers its next child to the next shooter.
  EXPECT_EQ(newest->ShootedStatus(), ::ShootedStatus::Deading);
  // Index 2 is now marked, so the offer moves down to index 1.
  EXPECT_EQ(target->OnGetTransform().Target.Get(), &target->skyhullChildrenList[1]->transform());

  ASSERT_NE(FlyUntilAllPooled(), -1);
  // The hit costs one child, three down to two, and the host itself is not counted as dead.
  EXPECT_EQ(target->childAirPlaneCount(), 2);
  EXPECT_EQ(target->DeadNum, 0);
}

TEST_F(BulletBaseTest, NeverFiresTwiceAtAMarkedPlane) {
  SkyhullBase* player = MakeHost(Vector3(0, 0, -5), 1, true);
  FaceAway(*player);
  SkyhullBase* target = MakeHost(Vector3(0, 0, 10), 3);

  // Five shots at three children: the first three mark one each, and the last two find no free
  // target and fire nothing. The marked children still shield the host.
  for (int i = 0; i < 5; ++i) player->Shoot(target);
  std::set<engine::Transform*> aimed;
  for (const auto& b : factory().BulletBaseFactory.ActiveList()) aimed.insert(b->targetTran.Target.Get());
  EXPECT_EQ(factory().BulletBaseFactory.ActiveList().size(), 3u);
  // The set drops repeats, so three entries mean three different targets.
  EXPECT_EQ(aimed.size(), 3u);
  for (const auto& child : target->skyhullChildrenList) EXPECT_EQ(child->ShootedStatus(), ::ShootedStatus::Deading);

  ASSERT_NE(FlyUntilAllPooled(), -1);
  EXPECT_EQ(target->childAirPlaneCount(), 0);
  // Now only the bare host is left, and it takes one bullet.
  player->Shoot(target);
  // The first shot marked the host, so this one adds no bullet.
  player->Shoot(target);
  ASSERT_EQ(factory().BulletBaseFactory.ActiveList().size(), 1u);
  EXPECT_EQ(factory().BulletBaseFactory.ActiveList()[0]->targetTran.SkyhullType, ::SkyhullType::SkyhullHost);
  ASSERT_NE(FlyUntilAllPooled(), -1);
  EXPECT_EQ(target->DeadNum, 1);
  EXPECT_EQ(player->KillNum(), 1);
}

TEST_F(BulletBaseTest, StaysOutOfThePoolDuringOver) {
  SkyhullBase* player = MakeHost(Vector3(0, 0, -20), 0, true);
  SkyhullBase* target = MakeHost(Vector3(0, 0, 20));
  BulletBase* bullet = Fire(*player, HostTarget(*target), Vector3::zero());
  ASSERT_NE(bullet, nullptr);

  main->GameStatus(SBGameStatus::GameStatus::Over);
  // Outside Over this call returns the bullet to the pool. During Over it must change nothing: the
  // bullet stays active, listed and aimed.
  bullet->OnBeDestroy();
  EXPECT_TRUE(bullet->gameObject().activeSelf());
  EXPECT_EQ(factory().BulletBaseFactory.ActiveList().size(), 1u);
  EXPECT_TRUE(bullet->targetTran.HasTarget());
  // Nor does it fly on to hit anything while the world is torn down.
  const Vector3 pos = bullet->transform().position();
  // 30 steps are 0.6 seconds, ample for a flying bullet to move.
  for (int i = 0; i < 30; ++i) FixedStep();
  EXPECT_EQ(bullet->transform().position(), pos);
  EXPECT_EQ(target->DeadNum, 0);

  main->GameStatus(SBGameStatus::GameStatus::Hall);
  // The same call now pools the bullet, which shows that the status alone held it back.
  bullet->OnBeDestroy();
  EXPECT_FALSE(bullet->gameObject().activeSelf());
  EXPECT_TRUE(factory().BulletBaseFactory.ActiveList().empty());
  // Back in the pool it waits at the player's bought start speed.
  EXPECT_FLOAT_EQ(bullet->speed, tables.shopSkillCfg->GetCurrentSkill(ShopSkillType::SkillAttackRate).value);
}

TEST_F(BulletBaseTest, ColoursComeFromThePaletteIndex) {
  const MainConfig& cfg = mainCfg();
  struct Case {
    int32_t index;
    size_t expected;  // entry of the palette and material arrays
  };
  // 3 and 9 pick their own entries, while 42, past the end, and -1 both fall back to entry 0.
  for (const Case& c : {Case{3, 3}, Case{9, 9}, Case{42, 0}, Case{-1, 0}}) {
    // Taken straight from the factory without a shot, so no shooter's colour is involved.
    BulletBase* bullet = factory().BulletBaseFactory.SpawnObject(std::string(CombatTemplates::kBulletPrefix) + "0", true);
    ASSERT_NE(bullet, nullptr);
    bullet->SetColor(c.index);
    // One index selects from the palette and both material arrays, so their entries must stay in
    // the same order. The particle and trail renderers share a material.
    EXPECT_EQ(bullet->trailPs->startColor(), cfg.uiColors[c.expected].LightColor) << c.index;
    EXPECT_EQ(bullet->meshRenderer->material(), cfg.bulletMats[c.expected]) << c.index;
    EXPECT_EQ(bullet->psRenderer->material(), cfg.bulletTrailMats[c.expected]) << c.index;
    EXPECT_EQ(bullet->trailRen->material(), cfg.bulletTrailMats[c.expected]) << c.index;
    factory().BulletBaseFactory.Recycle(bullet->ResPath, bullet);
  }
}

}  // namespace

// The player's ship: camera rig height and field of view, the camera move, the searchlight
// from the shop, skin and colour choices for the whole fleet, and the debug keys.
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/data/main_config.h"
#include "game/flow/scene_reflection.h"
#include "game/ships/ship_fixture.h"

using engine::Vector3;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using skyhull_test::EventRecorder;
using GS = SBGameStatus::GameStatus;

namespace {

// The tests work on the player's ship that the hall has already built with four children, so
// expected values start from a count of 4, not 0. Values that depend on the fleet are reached
// through SetChildren, which does not step the engine; a test must step before it reads anything
// updated per frame. Choices made in the shop or the settings are sent through events or table
// setters and are checked on the ship without a step.
class SkyhullPlayerTest : public skyhull_test::ShipWorldTest {
 protected:
  engine::Camera* mainCamera() { return GameMain::Ins()->SceneReflection()->Get<engine::Camera>("MCam"); }
  engine::Camera* radarCamera() { return GameMain::Ins()->SceneReflection()->Get<engine::Camera>("Cam"); }
  void SetChildren(int32_t n) {
    SkyhullPlayer* p = player();
    while (p->childAirPlaneCount() < n) p->AddSkyhullChild();
    while (p->childAirPlaneCount() > n) p->skyhullChildrenList.back()->OnBeDestroy(nullptr, "");
  }
  float ZoneLength() { return player()->shooterCollider->transform().localScale().z; }
};

// Height is 30 + 0.33 per child up to 60, so 4 children give 31.32 and 100 would give 63 but stop
// at 60. The view is 55 + 0.5 per child up to 120, reached at exactly 130 children.
TEST_F(SkyhullPlayerTest, RigHeightAndFieldOfViewFollowTheFleetWithinTheirLimits) {
  SkyhullPlayer* p = player();
  // The shipped table: camYLimit (30, 60), 0.33 height and 0.5 degrees per child.
  const std::pair<int32_t, float> heights[] = {{0, 30}, {4, 31.32f}, {10, 33.3f}, {100, 60}, {500, 60}};
  for (auto [n, h] : heights) EXPECT_NEAR(p->CameraHeightFor(n), h, 1e-4f) << n;
  const std::pair<int32_t, float> views[] = {{0, 55}, {4, 57}, {129, 119.5f}, {130, 120}, {1252, 120}};
  for (auto [n, fov] : views) EXPECT_NEAR(p->FieldOfViewFor(n), fov, 1e-4f) << n;
  // A negative rate is the way to reach the lower limit: 55 - 100 = -45 is raised to 40.
  p->camfieldOfViewSpeed = -1;
  EXPECT_FLOAT_EQ(p->FieldOfViewFor(100), 40);
}

TEST_F(SkyhullPlayerTest, MoveIntoTheMatchTweensTheCameraToTheFleet) {
  SkyhullPlayer* p = player();
  ASSERT_EQ(p->childAirPlaneCount(), 4);
  // This call hands the camera to the ship; in the hall m_Camera is still empty.
  p->OnWillPlayCameraPos();
  ASSERT_EQ(p->m_Camera.Get(), mainCamera());
  StepSeconds(2.5);
  EXPECT_NEAR(p->cameraYoffset, 31.32f, 1e-3f);
  EXPECT_NEAR(mainCamera()->fieldOfView(), 57, 1e-3f);
  EXPECT_NEAR(radarCamera()->orthographicSize(), p->cameraYoffset - 20, 1e-4f);
  EXPECT_EQ(p->cameraParent->position(), p->transform().position() + Vector3(0, p->cameraYoffset, 0));
  EXPECT_EQ(mainCamera()->transform().localPosition(), tables.mainCfg->CameraMovePostion);

  // At a multiple of ten the tween is renewed every frame; it still settles on the target.
  SetChildren(10);
  // A tween that restarts every frame only creeps towards its target, hence the long wait and the
  // wider tolerance. Ten children mean 30 + 3.3 = 33.3 and 55 + 5 = 60.
  StepSeconds(12);
  EXPECT_NEAR(p->cameraYoffset, 33.3f, 0.01f);
  EXPECT_NEAR(mainCamera()->fieldOfView(), 60, 0.01f);
  EXPECT_NEAR(radarCamera()->orthographicSize(), p->cameraYoffset - 20, 1e-4f);
}

TEST_F(SkyhullPlayerTest, HallViewPlacesTheRigAndCameraWithoutFollowing) {
  SkyhullPlayer* p = player();
  EXPECT_TRUE(p->m_Camera == nullptr);
  p->OnHallCameraPos(mainCamera());
  // The hall uses the minimum height of 30, not the 31.32 that four children would give in the
  // match.
  EXPECT_EQ(p->cameraParent->position(), p->transform().position() + Vector3(0, 30, 0));
  EXPECT_EQ(mainCamera()->transform().position(), p->CameraPos->position());
}

TEST_F(SkyhullPlayerTest, ShopPurchaseResetsTheSearchlightUntilTheNextMultipleOfTen) {
  SkyhullPlayer* p = player();
  // Attack range level 1 of the shipped shop table: width 3, length 6.
  EXPECT_EQ(p->shootterColliderScale, Vector3(2.2f, 2, 5.2f));
  SetChildren(10);
  engine.Step();
  EXPECT_NEAR(ZoneLength(), 5.3f, 1e-5f);
  SetChildren(15);
  // At 15 children the length would stay at 5.3 from the last multiple of ten. The event sets it
  // back to the base of 5.2 at once, and only 20 children bring the growth back, as 5.2 + 0.2 =
  // 5.4.
  EventDispatch::Dispatch<std::any>(EventConst::UpdateShopSkill, std::any(int32_t{0}));
  EXPECT_NEAR(ZoneLength(), 5.2f, 1e-5f);
  StepSeconds(0.1);
  EXPECT_NEAR(ZoneLength(), 5.2f, 1e-5f);
  SetChildren(20);
  StepSeconds(0.05);
  EXPECT_NEAR(ZoneLength(), 5.4f, 1e-5f);
}

TEST_F(SkyhullPlayerTest, SkinAndColourChoicesReachTheWholeFleet) {
  SkyhullPlayer* p = player();
  shipCfg().SkyhullCurrentIndex(2);
  EXPECT_EQ(p->SkinIndex(), 2);
  EXPECT_EQ(p->skinBase->ResPath, "Game/Skin/Skyhull2");
  for (const auto& c : p->skyhullChildrenList) EXPECT_EQ(c->skinBase->ResPath, "Game/Skin/SkyhullChild2");

  tables.UserCfg->UserColorIndex(5);
  EXPECT_EQ(p->MaterialIndex(), 5);
  // The colour change keeps the skin chosen before it, so the material comes from row 2 and colour
  // 5.
  EXPECT_TRUE(p->material == shipCfg().GetMaterial(2, 5));
  EXPECT_TRUE(p->skinBase->renderers[0].material == p->material);
  for (const auto& c : p->skyhullChildrenList) EXPECT_TRUE(c->skinBase->renderers[0].material == p->material);
  EXPECT_EQ(p->uIColor.LightColor, tables.mainCfg->GetUIColor(5).LightColor);
}

TEST_F(SkyhullPlayerTest, TargetMarkerTurnsRedWhileAnEnemyIsInTheZone) {
  SkyhullPlayer* p = player();
  p->OnShooterEnterOrExit(true);
  EXPECT_EQ(p->catchColorSP->color(), engine::Color::red());
  p->OnShooterEnterOrExit(false);
  EXPECT_EQ(p->catchColorSP->color(), engine::Color::white());
}

#ifdef SKYHULL_DEV_TOOLS
// The parameter is the number of children the player has when the key is pressed.
class SkyhullPlayerDebugKeyTest : public SkyhullPlayerTest, public ::testing::WithParamInterface<int32_t> {};

// With children the match ends without an explosion; a bare ship explodes, and nobody is
// credited either way.
TEST_P(SkyhullPlayerDebugKeyTest, DEndsTheMatchAndExplodesOnlyABareShip) {
  const int32_t children = GetParam();
  // A bare ship counts one death, and the same number serves below as the count of new explosion
  // effects.
  const int32_t deadNum = children == 0 ? 1 : 0;
  SkyhullPlayer* p = player();
  EventRecorder<KillInfo> notices(EventConst::UpdateKillInfo);
  SetChildren(children);
  SetStatus(GS::Play);
  const size_t effects = factory()->ParsystemResFactory.ActiveList().size();
  // Queued input is applied by the next step, so the key takes effect in the one below.
  engine.QueueInput([](engine::Input& in) { in.SetKey(engine::Key::D, true); });
  engine.Step();
  EXPECT_EQ(GameMain::Ins()->GameStatus(), GS::OverLoading);
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_EQ(p->DeadNum, deadNum);
  EXPECT_EQ(factory()->ParsystemResFactory.ActiveList().size(), effects + static_cast<size_t>(deadNum));
  EXPECT_TRUE(notices.values.empty());
}
INSTANTIATE_TEST_SUITE_P(Children, SkyhullPlayerDebugKeyTest, ::testing::Values(4, 0));

TEST_F(SkyhullPlayerTest, DebugKeyAAddsAChildEveryPhysicsStepDuringTheMatch) {
  SkyhullPlayer* p = player();
  engine.QueueInput([](engine::Input& in) { in.SetKey(engine::Key::A, true); });
  StepSeconds(0.2);
  EXPECT_EQ(p->childAirPlaneCount(), 4);  // the hall ignores it
  SetStatus(GS::Play);
  StepSeconds(0.2);
  EXPECT_EQ(p->childAirPlaneCount(), 14);
}
#endif

}  // namespace

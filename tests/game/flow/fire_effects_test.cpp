// FireEffects: beams over the real searchlight zones, bursts and the shake on the feedback
// events raised on the bus.
#include "game/flow/fire_effects.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "framework/event/game_feedback.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/match_fixture.h"
#include "engine/physics/collider.h"
#include "engine/platform/haptics.h"
#include "game/ships/skyhull_player.h"

namespace skyhull_test {
namespace {

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

class FireEffectsTest : public MatchTest {
 protected:
  FireEffects& Effects() { return *main->gameObject().GetComponent<FireEffects>(); }
  void Play() {
    main->SwitchToGameStatus(SBGameStatus::GameStatus::Play);
    engine.Step();
  }
};

TEST_F(FireEffectsTest, BeamsCoverEveryZoneOnlyWhilePlayedAndThePlayersStandsApart) {
  Build();
  engine.Step();
  SkyhullBase* player = main->GameLogic()->Player.Get();
  ASSERT_NE(player, nullptr);
  engine::SpriteRenderer* hallBeam = Effects().BeamOf(*player);
  ASSERT_NE(hallBeam, nullptr);
  EXPECT_TRUE(hallBeam->sprite().empty()) << "no beam is drawn in the hall";

  Play();
  int32_t hosts = 0;
  for (const auto& ref : main->GameLogic()->FactoryMgr->skyhullPoolList) {
    SkyhullBase* host = ref.Get();
    if (host == nullptr) continue;
    ++hosts;
    engine::SpriteRenderer* beam = Effects().BeamOf(*host);
    ASSERT_NE(beam, nullptr) << host->UserName();
    EXPECT_EQ(beam->sprite(), FireEffects::kBeamSprite);
    // The beam lives in the zone's own space, so it grows and turns with the trigger box.
    EXPECT_EQ(beam->transform().parent(), &host->shooterCollider->transform());
    if (host->IsPlayer()) {
      EXPECT_EQ(beam->color(), FireEffects::kPlayerBeam);
    } else {
      EXPECT_NE(beam->color(), FireEffects::kPlayerBeam);
      EXPECT_EQ(beam->color().r, host->uIColor.LightColor.r);
      EXPECT_LT(beam->color().a, 0.5f) << "a beam is translucent";
    }
  }
  EXPECT_EQ(hosts, 10);
}

TEST_F(FireEffectsTest, DestroyedPlanesBurstAndADestroyedHostShakesTheCamera) {
  Build();
  Play();
  FireEffects& fx = Effects();
  EventDispatch::Dispatch<GameFeedback>(EventConst::ChildDestroyed, GameFeedback{engine::Vector3(3, 0, 4), 2, false});
  EXPECT_EQ(fx.burstCount(), 1);
  EXPECT_EQ(fx.shakeLeft(), 0.0f) << "a child plane does not shake the view";

  // A host lost out of sight bursts but leaves the view still.
  EventDispatch::Dispatch<GameFeedback>(EventConst::HostDestroyed, GameFeedback{engine::Vector3(900, 0, 900), 5, false});
  EXPECT_EQ(fx.burstCount(), 2);
  EXPECT_EQ(fx.shakeLeft(), 0.0f);
  // In sight (by the player's ship) it shakes; the haptics stay the ships' own.
  const engine::Vector3 near = main->GameLogic()->Player->transform().position();
  const int32_t impacts = engine.haptics().impactCount();
  EventDispatch::Dispatch<GameFeedback>(EventConst::HostDestroyed, GameFeedback{near, 5, false});
  EXPECT_EQ(fx.burstCount(), 3);
  EXPECT_GT(fx.shakeLeft(), 0.0f);
  EXPECT_EQ(engine.haptics().impactCount(), impacts);
  engine.Step();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_GT(cam->shakeOffset().magnitude(), 0.0f) << "the shake moves the drawn view";
  RunSeconds(FireEffects::kShakeSeconds + 0.1);
  EXPECT_EQ(cam->shakeOffset().magnitude(), 0.0f) << "the shake is short and ends at rest";
  EXPECT_EQ(fx.shakeLeft(), 0.0f);

  // The player's loss shakes harder than a bot's.
  EventDispatch::Dispatch<GameFeedback>(EventConst::HostDestroyed, GameFeedback{engine::Vector3(), 0, true});
  const float playerShake = fx.shakeAmplitude();
  RunSeconds(1.0);
  EventDispatch::Dispatch<GameFeedback>(EventConst::HostDestroyed, GameFeedback{near, 3, false});
  EXPECT_GT(playerShake, fx.shakeAmplitude());

  // Bursts reuse a fixed ring of slots: a long fight adds no objects.
  for (int i = 0; i < FireEffects::kBurstSlots * 3; ++i)
    EventDispatch::Dispatch<GameFeedback>(EventConst::ChildDestroyed, GameFeedback{engine::Vector3(), i % 10, false});
  EXPECT_EQ(fx.burstCount(), 5 + FireEffects::kBurstSlots * 3);
}

}  // namespace
}  // namespace skyhull_test

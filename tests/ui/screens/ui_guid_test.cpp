// The guide: fade in, wait, start the match while fading out, then close.
#include "ui/screens/ui_guid.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/data/main_config.h"
#include "progression/user_config.h"
#include "ui/screens/menu_screen_fixture.h"

namespace {

using Status = SBGameStatus::GameStatus;

class UIGuidTest : public skyhull_test::MenuScreenTest {};

// The guide is sampled at about 0, 0.55, 1.95, 2.05 and 3.15 seconds, on either side of each
// change.
TEST_F(UIGuidTest, TheMatchStartsTwoSecondsAfterTheGuideOpensWhileItFadesOut) {
  main->SwitchToGameStatus(Status::Guid);
  UIGuid* guide = Open<UIGuid>("Game/UI/UIGuid");
  ASSERT_NE(guide, nullptr);
  // The guide is destroyed before the test ends, so later checks go through this reference, which
  // then reads as false, and not through the raw pointer.
  engine::Ref<UIGuid> ref(guide);
  EXPECT_EQ(guide->UIType(), OrvBasic::UI::UIType::TopUI);
  EXPECT_FLOAT_EQ(guide->canvasGroup->alpha(), 0.0f);

  RunSeconds(0.55);
  EXPECT_FLOAT_EQ(ref->canvasGroup->alpha(), 1.0f);
  // 0.55 + 1.4 = 1.95 seconds, just short of the start; the next 0.1 crosses the two-second mark.
  RunSeconds(1.4);
  EXPECT_EQ(main->GameStatus(), Status::Guid);
  RunSeconds(0.1);
  EXPECT_EQ(main->GameStatus(), Status::Play);
  ASSERT_TRUE(ref);
  // Still mostly opaque, so the match began at the start of the fade-out and not at its end.
  EXPECT_GT(ref->canvasGroup->alpha(), 0.5f);

  RunSeconds(1.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(main->UIMgr()->GetUIByPath("Game/UI/UIGuid"), nullptr);
}

TEST_F(UIGuidTest, ItsPicturesTakeThePlayersColour) {
  main->UserCfg()->UserColorIndex(3);
  UIGuid* guide = Open<UIGuid>("Game/UI/UIGuid");
  // Without a picture the loop below would pass without checking anything.
  ASSERT_FALSE(guide->images.empty());
  engine.Step();  // tinted once its manager holds it, before it has faded in
  const engine::Color light = main->mainCfg()->GetUIColor(main->UserCfg()->UserColorIndex()).LightColor;
  for (auto& image : guide->images) {
    EXPECT_FLOAT_EQ(image->color().r, light.r);
    EXPECT_FLOAT_EQ(image->color().g, light.g);
    EXPECT_FLOAT_EQ(image->color().b, light.b);
  }
}

}  // namespace

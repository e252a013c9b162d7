// The skin picker: the double card set, unlocking on show and choosing a skin.
#include "ui/screens/ui_skin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/data/skyhull_config.h"
#include "progression/user_config.h"
#include "ui/framework/ui_scroll_flow_mgr.h"
#include "ui/screens/menu_screen_fixture.h"
#include "ui/screens/ui_sf_skin_item.h"
#include "ui/screens/ui_shop_press_btn_animation.h"

namespace {

using Status = UISFSkinItem::UISkinStatus;

class UISkinTest : public skyhull_test::MenuScreenTest {
 protected:
  // Gives tests a settled picker: one frame lets it start, then it steps while the scroll
  // animation runs. The limit of 300 frames keeps an animation that never ends from hanging the
  // run.
  UISkin* OpenPicker() {
    UISkin* picker = Open<UISkin>("Game/UI/UISkin");
    engine.Step();
    for (int i = 0; i < 300 && picker->scrollFlow->_anim; ++i) engine.Step();
    return picker;
  }
  SkyhullConfig& skins() { return *main->SkyhullCfg(); }
};

TEST_F(UISkinTest, EverySkinHasTwoCardsAndTheUnlockWalkFollowsTheExperienceLevel) {
  // The level is exactly what skin 2 asks for, so reaching the requirement must be enough. It is
  // set before opening, because showing the picker is what unlocks skins.
  main->UserCfg()->EXLevel(skins().SkyhullConfigStructs[2].airSkinCfg.UnlockLevel);
  UISkin* picker = OpenPicker();
  const size_t n = skins().SkyhullConfigStructs.size();
  ASSERT_EQ(picker->items.size(), 2 * n);
  for (size_t i = 0; i < 2 * n; ++i) {
    UISFSkinItem* card = picker->items[i].Get();
    // The second half of the cards repeats the first: with 5 skins, card 6 stands for skin 1.
    const int32_t skin = static_cast<int32_t>(i % n);
    EXPECT_EQ(card->index, skin);
    EXPECT_FLOAT_EQ(card->transform().localPosition().y, 40.0f);
    const Status want = skin == 0 ? Status::Used : skin <= 2 ? Status::Unlocked : Status::Locking;
    EXPECT_EQ(card->uIMapStatus, want) << "skin " << skin;
  }
  // The unlock must reach the shared config too, not only the status a card shows.
  EXPECT_TRUE(skins().SkyhullConfigStructs[1].airSkinCfg.isUnLock());
  EXPECT_TRUE(skins().SkyhullConfigStructs[2].airSkinCfg.isUnLock());
  EXPECT_FALSE(skins().SkyhullConfigStructs[3].airSkinCfg.isUnLock());
}

TEST_F(UISkinTest, UsingAnUnlockedSkinSelectsItForTheShipAndCloses) {
  std::vector<int32_t> raised;
  EventDispatchSync::EventDispatch::RegisterReceiver<int32_t>(
      EventDispatchSync::EventConst::UpdateSkinIndex,
      EventDispatchSync::Action<int32_t>([&raised](int32_t i) { raised.push_back(i); }));
  main->UserCfg()->EXLevel(99);
  UISkin* picker = OpenPicker();
  // Choosing a skin closes the picker, so the weak reference is taken first; afterwards the raw
  // pointer can't be tested.
  engine::Ref<UISkin> ref(picker);
  UISFSkinItem* next = nullptr;
  // Each skin has two cards, so the list position alone doesn't say which one to click. The card
  // is picked by its v, with a tolerance because it is a float, and the check on index confirms it
  // is skin 1.
  for (const auto& card : picker->items)
    if (std::fabs(card->v - 0.7f) < 0.01f) next = card.Get();
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(next->index, 1);
  Click(next->UsedBtn->gameObject(), "UsedBtn");
  EXPECT_EQ(skins().SkyhullCurrentIndex(), 1);
  EXPECT_EQ(raised, std::vector<int32_t>{1});
  EXPECT_FALSE(ref);
}

TEST_F(UISkinTest, OpensOnTheSelectedSkin) {
  main->UserCfg()->EXLevel(99);
  skins().SkyhullCurrentIndex(3);
  UISkin* picker = OpenPicker();
  auto* centre = dynamic_cast<UISFSkinItem*>(picker->scrollFlow->Current.Get());
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->index, 3);
  EXPECT_EQ(centre->uIMapStatus, Status::Used);
}

}  // namespace

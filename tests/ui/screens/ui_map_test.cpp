// The map picker: the double card set, the centred card, unlocking on show and using a map.
#include "ui/screens/ui_map.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/data/map_config.h"
#include "progression/user_config.h"
#include "ui/framework/ui_scroll_flow_mgr.h"
#include "ui/screens/menu_screen_fixture.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_sf_map_item.h"
#include "ui/screens/ui_shop_press_btn_animation.h"

namespace {

using Status = UISFMapItem::UIMapStatus;

// Each test opens the picker, waits for the carousel to stop, finds a card by its position and
// checks the map table, the card's status or the announced change. The index of every
// UpdateChangeMap event is collected in `changed`, so a test can check both how often a change was
// announced and for which map.
class UIMapTest : public skyhull_test::MenuScreenTest {
 protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    EventDispatchSync::EventDispatch::RegisterReceiver<int32_t>(
        EventDispatchSync::EventConst::UpdateChangeMap,
        EventDispatchSync::Action<int32_t>([this](int32_t i) { changed.push_back(i); }));
  }
  // Opens the picker and lets its carousel come to rest.
  UIMap* OpenPicker() {
    UIMap* picker = Open<UIMap>("Game/UI/UIMap");
    engine.Step();
    RunUntilRest(picker);
    return picker;
  }
  void RunUntilRest(UIMap* picker) {
    // The limit of 300 steps keeps an animation that never ends from hanging the test; the
    // function then returns with the carousel still moving.
    for (int i = 0; i < 300 && picker->scrollFlow->_anim; ++i) engine.Step();
  }
  int32_t CentredIndex(UIMap* picker) {
    auto* card = dynamic_cast<UISFMapItem*>(picker->scrollFlow->Current.Get());
    // Returns the map's index, not the card's place among the six, so either copy of a map gives
    // the same answer. With no map card in the centre it returns -1, which matches no map.
    return card != nullptr ? card->index : -1;
  }
  // The card of map `mapIndex` resting one slot right of the centre.
  UISFMapItem* RightOfCentre(UIMap* picker) {
    // The position `v` is a float, so it is compared with a small tolerance. It is meaningful only
    // once the carousel rests; if no card sits there the result is null.
    for (const auto& card : picker->items)
      if (std::fabs(card->v - 0.7f) < 0.01f) return card.Get();
    return nullptr;
  }
  static std::string Label(UISFMapItem* card) { return card->btnTex->text(); }
  MapConfig& maps() { return *main->mapConfig(); }
  std::vector<int32_t> changed;
};

TEST_F(UIMapTest, ThreeMapsMakeSixCardsAndBothCopiesOfTheSelectedMapReadSelected) {
  ASSERT_EQ(maps().MapStructs.size(), 3u);
  UIMap* picker = OpenPicker();
  ASSERT_EQ(picker->items.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    UISFMapItem* card = picker->items[i].Get();
    // The maps repeat in order, so cards 0 and 3 both show map 0 and cards 2 and 5 both show map
    // 2.
    EXPECT_EQ(card->index, static_cast<int32_t>(i % 3));
    EXPECT_EQ(card->recordTex->text(), "Best record ：0");
  }
  for (size_t i : {0u, 3u}) {
    EXPECT_EQ(picker->items[i]->uIMapStatus, Status::Used);
    EXPECT_EQ(Label(picker->items[i].Get()), "SELECTED");
    EXPECT_FALSE(picker->items[i]->UsedBtn->button->interactable());
  }
  // At experience level 0 the others are still locked.
  UISFMapItem* locked = picker->items[2].Get();
  EXPECT_EQ(locked->uIMapStatus, Status::Locking);
  EXPECT_TRUE(locked->loackImage->gameObject().activeSelf());
  // A locked card hides its button altogether, whereas the selected card keeps it visible but not
  // interactable.
  EXPECT_FALSE(locked->UsedBtn->gameObject().activeSelf());
  EXPECT_EQ(locked->levelInfoTex->text(), "Level " + std::to_string(maps().MapStructs[2].UnlockLevel) + " unlock");
  EXPECT_EQ(CentredIndex(picker), 0);
}

TEST_F(UIMapTest, AMapWhoseLevelIsReachedUnlocksWhenShownAndStaysUnlocked) {
  main->UserCfg()->EXLevel(maps().MapStructs[1].UnlockLevel);
  // Reaching the level does not set the flag by itself; it is still false here and becomes true
  // once the picker has been shown.
  ASSERT_FALSE(maps().MapStructs[1].isUnLock());
  UIMap* picker = OpenPicker();
  EXPECT_EQ(picker->items[1]->uIMapStatus, Status::Unlocked);
  EXPECT_EQ(Label(picker->items[1].Get()), "USE");
  EXPECT_TRUE(picker->items[1]->UsedBtn->button->interactable());
  EXPECT_TRUE(maps().MapStructs[1].isUnLock());
  picker->Close();
  // Lets the close take effect before the picker is opened again.
  engine.Step();

  main->UserCfg()->EXLevel(0);
  picker = OpenPicker();
  // The level is back at 0, so only the stored unlock flag can keep this map available.
  EXPECT_EQ(picker->items[1]->uIMapStatus, Status::Unlocked);
}

TEST_F(UIMapTest, OpensOnTheSelectedMapOrOnTheOneTheHallSawUnlocked) {
  maps().MapSelectIndex(1);
  UIMap* picker = OpenPicker();
  EXPECT_EQ(CentredIndex(picker), 1);
  picker->Close();
  engine.Step();

  // A hall that has just unlocked map 2.
  engine.assets().Register("Game/UI/UIHall", [](engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* o = ScreenStyle::MakeObject(scene, parent, "UIHall");
    // A bare hall is enough here, because the test sets only its UnlockMapIndex.
    o->AddComponent<UIHall>();
    return o;
  });
  UIHall* hall = Open<UIHall>("Game/UI/UIHall");
  hall->UnlockMapIndex = 2;
  picker = OpenPicker();
  // Map 1 is still the selected one, so the hall's newly unlocked map takes precedence over the
  // selection.
  EXPECT_EQ(CentredIndex(picker), 2);
}

TEST_F(UIMapTest, UsingAnUnlockedMapSelectsItRebuildsTheFloorAndCloses) {
  main->UserCfg()->EXLevel(maps().MapStructs[1].UnlockLevel);
  UIMap* picker = OpenPicker();
  engine::Ref<UIMap> ref(picker);
  // With map 0 in the centre, the card to its right belongs to map 1, the one just unlocked.
  // Either copy of it will do.
  UISFMapItem* next = RightOfCentre(picker);
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(next->index, 1);
  Click(next->UsedBtn->gameObject(), "UsedBtn");
  EXPECT_EQ(maps().MapSelectIndex(), 1);
  // Comparing the whole vector also catches a change announced twice, not just one for the wrong
  // map.
  EXPECT_EQ(changed, std::vector<int32_t>{1});
  EXPECT_FALSE(ref);
  EXPECT_EQ(main->UIMgr()->GetUIByPath("Game/UI/UIMap"), nullptr);
}

TEST_F(UIMapTest, TheSelectedCardDoesNothingWhenPressed) {
  UIMap* picker = OpenPicker();
  engine::Ref<UIMap> ref(picker);
  auto* centre = dynamic_cast<UISFMapItem*>(picker->scrollFlow->Current.Get());
  ASSERT_NE(centre, nullptr);
  Click(centre->UsedBtn->gameObject(), "UsedBtn");
  EXPECT_TRUE(ref);
  // Map 0 is already in use, so pressing it must neither announce a change nor close the picker.
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(maps().MapSelectIndex(), 0);
}

TEST_F(UIMapTest, TheSideButtonsTurnTheCarousel) {
  main->UserCfg()->EXLevel(99);
  UIMap* picker = OpenPicker();
  Click(picker->gameObject(), "RightBtn");
  // The carousel has to stop before the next click, so that each press starts from a settled card.
  RunUntilRest(picker);
  EXPECT_EQ(CentredIndex(picker), 1);
  Click(picker->gameObject(), "LeftBtn");
  RunUntilRest(picker);
  Click(picker->gameObject(), "LeftBtn");
  RunUntilRest(picker);
  // The first left turn goes back from map 1 to map 0; the second wraps past the start to map 2,
  // the last one.
  EXPECT_EQ(CentredIndex(picker), 2);
}

}  // namespace

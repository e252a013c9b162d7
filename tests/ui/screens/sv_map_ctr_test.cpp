// The list-based map picker: one page per map, the statuses and their faces, unlocking by the
// map's own level, and using a map without closing the list.
#include "ui/screens/sv_map_ctr.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grayscale_effect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/map_config.h"
#include "progression/user_config.h"
#include "ui/screens/menu_screen_fixture.h"
#include "ui/screens/sv_map_item.h"
#include "ui/screens/sv_templates.h"
#include "ui/screens/ui_shop_press_btn_animation.h"

namespace {

using Status = SVMapItem::UIMapStatus;

// The tests set the player's level, and where needed the selected map, before opening the list,
// then read each entry's status and widgets. A test that changes the level while the list is open
// calls OnUpdateMapItems before it looks again.
class SVMapCtrTest : public skyhull_test::MenuScreenTest {
 protected:
  SVMapCtr* OpenList() {
    RegisterListPickerTemplates(engine.assets());
    // Opened as the game opens its screens, so the list reaches the game through its screen.
    engine::SceneObject* root = main->UIMgr()->CreateUIByPath("Game/UI/SVMap", true);
    // An ASSERT macro can't be used in a function that returns a value, so a failure is recorded
    // here and null is returned; each caller stops on that null.
    EXPECT_NE(root, nullptr);
    if (root == nullptr) return nullptr;
    engine.Step();
    RunSeconds(0.5);
    auto lists = root->GetComponentsInChildren<SVMapCtr>();
    return lists.empty() ? nullptr : lists.front();
  }
  // The cast and the index are both unchecked, so `i` must be below scrollViewItems.size().
  SVMapItem* Item(SVMapCtr* list, size_t i) { return static_cast<SVMapItem*>(list->scrollViewItems[i].Get()); }
  MapConfig& maps() { return *main->mapConfig(); }
};

TEST_F(SVMapCtrTest, ShowsEveryMapWithItsStatusFaceAndGreyOnlyWhenLocking) {
  maps().MapSelectIndex(1);
  main->UserCfg()->EXLevel(0);
  SVMapCtr* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->scrollViewItems.size(), maps().MapStructs.size());

  struct Case {
    size_t entry;
    Status status;
    const char* label;
    // Index into the item's sprites, which follows the status and not the entry: 0 unlocked, 1
    // locked, 2 in use.
    size_t face;
    bool grey;
  };
  // Entries 0 to 2 are indexed directly, so the map table must hold at least three maps. Map 1
  // reads as used even at level 0, because it is the selected one.
  for (const Case& c : {Case{0, Status::Unlocked, "Unlocked", 0, false}, Case{1, Status::Used, "Used", 2, false},
                        Case{2, Status::Locking, "Locking", 1, true}}) {
    SVMapItem* item = Item(list, c.entry);
    EXPECT_EQ(item->uIMapStatus, c.status) << c.entry;
    EXPECT_EQ(item->btnTex->text(), c.label);
    auto* face = dynamic_cast<engine::Image*>(item->UsedBtn->button->targetGraphic());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->sprite(), item->sprites[c.face]) << c.entry;
    EXPECT_EQ(item->UIEffects.front()->enabled(), c.grey) << c.entry;
    EXPECT_EQ(item->loackImage->gameObject().activeSelf(), c.grey) << c.entry;
    // A used map can't be pressed either, although it is not grey, so greyness alone doesn't tell
    // whether the button works.
    EXPECT_EQ(item->UsedBtn->button->interactable(), c.status == Status::Unlocked) << c.entry;
  }
  // The list opens on the selected map.
  EXPECT_TRUE(Item(list, 1)->isSelected());
  EXPECT_EQ(list->CurrentPageIndex(), 1);
}

TEST_F(SVMapCtrTest, AMapUnlocksByItsOwnLevelNotByItsPlaceInTheList) {
  const int32_t level = maps().MapStructs[2].UnlockLevel;
  ASSERT_GT(level, 2);  // the table puts the third map's level above its place
  // Level 2 equals this map's index, so a rule based on list position would unlock it here, while
  // its own higher level keeps it locked.
  main->UserCfg()->EXLevel(2);
  SVMapCtr* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Item(list, 2)->uIMapStatus, Status::Locking);
  EXPECT_EQ(Item(list, 2)->levelInfoTex->text(), "Level " + std::to_string(level) + " unlock");
  EXPECT_FALSE(maps().MapStructs[2].isUnLock());

  main->UserCfg()->EXLevel(level);
  // Refreshes the open list in place, which also turns the map's isUnLock flag from false to true.
  list->OnUpdateMapItems();
  EXPECT_EQ(Item(list, 2)->uIMapStatus, Status::Unlocked);
  EXPECT_TRUE(maps().MapStructs[2].isUnLock());
}

TEST_F(SVMapCtrTest, UsingAnUnlockedMapSelectsItAndKeepsTheListOpen) {
  main->UserCfg()->EXLevel(maps().MapStructs[1].UnlockLevel);
  // Map 1's level is reached exactly, while map 2 must stay out of reach for the refused use
  // below.
  ASSERT_LT(main->UserCfg()->EXLevel(), maps().MapStructs[2].UnlockLevel);
  SVMapCtr* list = OpenList();
  ASSERT_NE(list, nullptr);
  engine::Ref<SVMapCtr> ref(list);

  Item(list, 2)->OnUse();  // locked: nothing happens
  EXPECT_EQ(maps().MapSelectIndex(), 0);

  Item(list, 1)->OnUse();
  EXPECT_EQ(maps().MapSelectIndex(), 1);
  EXPECT_EQ(Item(list, 1)->uIMapStatus, Status::Used);
  // The Used status moves: map 0 gives it up as map 1 takes it, with no refresh call from the
  // test.
  EXPECT_EQ(Item(list, 0)->uIMapStatus, Status::Unlocked);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(list->gameObject().activeInHierarchy());
}

}  // namespace

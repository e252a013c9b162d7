// The list-based skin picker: filled from the ship table on start at entry 0, and the selected
// entry swelling to 1.3 and settling back to 1 by the frame time.
#include "ui/screens/sv_skin_ctr.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "ui/screens/menu_screen_fixture.h"
#include "ui/screens/sv_skin_item.h"
#include "ui/screens/sv_templates.h"

namespace {

class SVSKinCtrTest : public skyhull_test::MenuScreenTest {
 protected:
  SVSKinCtr* OpenList() {
    RegisterListPickerTemplates(engine.assets());
    // Opened as the game opens its screens, so the list reaches the game through its screen.
    engine::SceneObject* root = main->UIMgr()->CreateUIByPath("Game/UI/SVSkin", true);
    EXPECT_NE(root, nullptr);
    if (root == nullptr) return nullptr;
    engine.Step();
    auto lists = root->GetComponentsInChildren<SVSKinCtr>();
    return lists.empty() ? nullptr : lists.front();
  }
  SVSkinItem* Item(SVSKinCtr* list, size_t i) { return static_cast<SVSkinItem*>(list->scrollViewItems[i].Get()); }
};

TEST_F(SVSKinCtrTest, FillsFromTheShipTableAndStartsOnEntryZero) {
  main->SkyhullCfg()->SkyhullCurrentIndex(2);  // the list ignores the selection
  SVSKinCtr* list = OpenList();
  ASSERT_NE(list, nullptr);
  const auto& rows = main->SkyhullCfg()->SkyhullConfigStructs;
  ASSERT_EQ(list->scrollViewItems.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Item(list, i)->m_data.key, rows[i].airSkinCfg.key);
  EXPECT_TRUE(Item(list, 0)->isSelected());
  EXPECT_EQ(list->CurrentPageIndex(), 0);
}

TEST_F(SVSKinCtrTest, TheSelectedEntryGrowsToItsCapAndShrinksBackByTheFrameTime) {
  SVSKinCtr* list = OpenList();
  ASSERT_NE(list, nullptr);
  SVSkinItem* first = Item(list, 0);
  SVSkinItem* second = Item(list, 1);
  const double frame = engine.options().frameDelta;

  // Entry 0 is selected from the start and may have grown while opening, so its scale is reset to
  // get a known starting value.
  first->scale = 1.0f;
  engine.Step();
  // The scale grows by 1 per second, so one frame adds exactly the frame time. The 0.3 up to the
  // cap takes about 0.3 seconds, and the full second below also proves that it stops there.
  EXPECT_NEAR(first->scale, 1.0 + frame, 1e-4);
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(first->scale, SVSkinItem::kMaxScale);
  EXPECT_FLOAT_EQ(first->transform().localScale().x, SVSkinItem::kMaxScale);
  EXPECT_FLOAT_EQ(second->scale, SVSkinItem::kMinScale);

  // Losing the selection reverses the growth at the same rate, from 1.3 back down to 1.
  first->isSelected(false);
  engine.Step();
  EXPECT_NEAR(first->scale, SVSkinItem::kMaxScale - frame, 1e-4);
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(first->scale, SVSkinItem::kMinScale);
}

}  // namespace

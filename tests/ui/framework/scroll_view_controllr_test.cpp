// The paged list: items made from a template, the page index of a content position, and the
// snap to a page after a real drag.
#include "ui/framework/scroll_view_controllr.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

using OrvBasic::UI::ScrollViewControllr;
using OrvBasic::UI::ScrollViewItem;

// Exercises a paged list over a strip of five pages, each 300 wide, with items that record what
// the list tells them. The fixture registers the item template, builds the scroll view and its
// content, and hands them to the list before SetScrollViewItems makes one item per entry under the
// content. Moving to a later page makes the content's anchored x more negative, by 300 for each
// page. The tests check that mapping directly, then through a scripted drag and through
// ScrollToItem, reading the results from the content position and the items.
class PageItem : public ScrollViewItem<int32_t> {
 public:
  void UpdataThisRenderItem(const int32_t& data) override { m_data = data; }
  void UpdataItemIndex(int32_t pageIndex) override { page = pageIndex; }
  void SelectedThisItem() override {}
  void UnSelectedThisItem() override {}
  int32_t page = -1;  // the last page the list said it was on
};

// The log text expected in MakesOneItemPerEntry begins with this class's name, so a rename has to
// be carried over there.
class PagedList : public ScrollViewControllr<int32_t> {};

class ScrollViewControllrTest : public skyhull_test::UIFrameworkTest {
 protected:
  void SetUp() override {
    UIFrameworkTest::SetUp();
    // The builder hands out an inactive item, so the test that finds the items active proves that
    // the list switches them on.
    engine.assets().Register("Test/UI/PageItem", [](engine::Scene& scene, engine::Transform* parent) {
      engine::SceneObject* o = scene.CreateObject<engine::RectTransform>("PageItem", parent);
      static_cast<engine::RectTransform&>(o->transform()).sizeDelta({300, 300});
      o->AddComponent<PageItem>();
      o->SetActive(false);
      return o;
    });
    // A 300-wide view at the screen centre over a strip of five pages.
    engine::RectTransform& view = Rect("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    view.gameObject().AddComponent<engine::Image>();
    scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll->vertical(false);
    // Without inertia the content does not coast after the release, so its final position comes
    // from the snap alone.
    scroll->inertia(false);
    list = view.gameObject().AddComponent<PagedList>();
    // Anchor and pivot are both at the left edge, so x = 0 shows page 0 and page n sits at -300 *
    // n. The width of 1500 is five pages of 300.
    content = &Rect("Content", &view, {0, 0.5f}, {0, 0.5f}, {0, 0}, {1500, 300}, {0, 0.5f});
    scroll->content(content);
    list->m_ScrollRect = scroll;
    list->m_pageWidth = 300;
    list->m_durtingTime = 0.2f;
    list->m_itemRendererTemplate = "Test/UI/PageItem";
  }
  // The cast is unchecked. It holds because the registered template adds a PageItem, and i must be
  // below the number of items.
  PageItem* Item(size_t i) const { return static_cast<PageItem*>(list->scrollViewItems[i].Get()); }

  engine::ScrollRect* scroll = nullptr;
  PagedList* list = nullptr;
  engine::RectTransform* content = nullptr;
};

TEST_F(ScrollViewControllrTest, MakesOneItemPerEntry) {
  // The capture has to exist before the items are made, since the line it looks for is logged
  // during that call.
  skyhull_test::LogCapture log(engine::LogLevel::Debug);
  list->SetScrollViewItems({10, 20, 30, 40, 50});
  ASSERT_EQ(list->scrollViewItems.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(Item(i)->index, static_cast<int32_t>(i));
    EXPECT_EQ(Item(i)->m_data, 10 * static_cast<int32_t>(i + 1));
    EXPECT_TRUE(Item(i)->gameObject().activeSelf());
    EXPECT_EQ(Item(i)->transform().parent(), content);
  }
  EXPECT_TRUE(log.Contains("PagedList初始化***5"));
}

TEST_F(ScrollViewControllrTest, PageIndexRoundsHalvesToEvenWithinTheItems) {
  // An empty list answers 0, so there is no last index to clamp to at this point.
  EXPECT_EQ(list->PageIndex(-450), 0);  // no items yet
  list->SetScrollViewItems({1, 2, 3, 4, 5});
  struct Case {
    float x;
    int32_t page;
  };
  // The page is the distance from zero divided by 300, rounded with halves going to the even
  // number. So -450 is 1.5 and gives 2, -750 is 2.5 and also gives 2, and -449 falls just short
  // and gives 1. The sign is ignored, so 300 gives 1, and far positions stop at the last page, 4.
  for (const Case& c : {Case{-450, 2}, Case{-150, 0}, Case{-449, 1}, Case{-750, 2}, Case{-1050, 4}, Case{300, 1},
                        Case{0, 0}, Case{-1e6f, 4}}) {
    EXPECT_EQ(list->PageIndex(c.x), c.page) << c.x;
  }
}

TEST_F(ScrollViewControllrTest, ADragEndsOnTheNearestPageWithItsItemSelected) {
  list->SetScrollViewItems({1, 2, 3, 4, 5});
  pointer.Press({540, 960});
  // The pointer travels 400 pixels to the left, which is about one and a third pages, so the
  // nearest page is 1. The page is already reported to the items while the button is still held.
  pointer.MoveTo({140, 960}, 8);
  EXPECT_LT(content->anchoredPosition().x, -300);
  EXPECT_EQ(list->CurrentPageIndex(), 1);
  EXPECT_EQ(Item(0)->page, 1);
  pointer.Release();
  // Leaves time for the timed move to reach its page before the position is compared.
  engine.RunFrames(30);
  EXPECT_NEAR(content->anchoredPosition().x, -300, 1e-2f);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Item(i)->isSelected(), i == 1) << i;

  list->ScrollToItem(3);
  engine.RunFrames(30);
  EXPECT_NEAR(content->anchoredPosition().x, -900, 1e-2f);
  EXPECT_TRUE(Item(3)->isSelected());
  EXPECT_TRUE(Item(1)->isSelected());  // ScrollToItem leaves the others as they are
}

}  // namespace

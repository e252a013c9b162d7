// The UI draw list: order by canvas sorting then siblings, and the colours, alpha, rectangles,
// clipping and greyscale flag the renderer draws.
#include "engine/ui/ui_draw_list.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grayscale_effect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_mask.h"
#include "ui_fixture.h"

using namespace engine;
using skyhull_test::ExpectNear2;

namespace {
// Builds small UI trees with the fixture's Box and Rect helpers and checks what BuildUIDrawList
// returns for them. Order() reduces a fresh list to graphic names so that a whole sequence can be
// compared, Item() picks out one entry to check its colour, corners, clipping and greyscale flag,
// and Sorting() gives an image its own canvas with an explicit order. Both lookups rebuild the
// list on every call, so a change to the tree shows in the next call without stepping the engine.
class UIDrawListTest : public skyhull_test::UITest {
 protected:
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (const UIDrawItem& item : BuildUIDrawList()) out.push_back(item.graphic->name());
    return out;
  }
  UIDrawItem Item(const std::string& name) {
    for (UIDrawItem& item : BuildUIDrawList())
      if (item.graphic->name() == name) return item;
    // ADD_FAILURE records the failure but does not return, so the caller gets a default item and
    // the test carries on.
    ADD_FAILURE() << name << " is not drawn";
    return {};
  }
  Canvas* Sorting(Image* img, int32_t order) {
    auto* c = img->gameObject().AddComponent<Canvas>();
    c->overrideSorting(true);
    c->sortingOrder(order);
    return c;
  }
};
}  // namespace

TEST_F(UIDrawListTest, DrawOrderFollowsCanvasSortingThenSiblings) {
  Box("a", {100, 100}, {50, 50});
  Image* b = Box("b", {100, 100}, {50, 50});
  Box("b1", {10, 10}, {20, 20}, &b->transform());
  Box("c", {100, 100}, {50, 50});
  Image* d = Box("d", {100, 100}, {50, 50});
  Box("e", {100, 100}, {50, 50});
  Sorting(b, 10);
  Sorting(d, -5);
  // A nested canvas that does not override sorting draws with its parent, in sibling order.
  d->gameObject().GetComponent<Canvas>()->overrideSorting(false);
  Image* f = Box("f", {100, 100}, {50, 50});
  Sorting(f, -5);
  // A second root canvas, ordered among the sorting groups by its own order.
  SceneObject* hud = scene().CreateObject<RectTransform>("HUD");
  hud->AddComponent<Canvas>()->sortingOrder(5);
  Box("hud item", {0, 0}, {10, 10}, &hud->transform());

  // f (-5) comes before the main canvas's a, c, d and e, the HUD (5) follows them, and b (10)
  // comes last, taking its child b1 along. d's own -5 is ignored once its override is off, so it
  // keeps its place between c and e.
  EXPECT_EQ(Order(), (std::vector<std::string>{"f", "a", "c", "d", "e", "hud item", "b", "b1"}));
}

TEST_F(UIDrawListTest, SiblingOrderChangesTheDrawOrder) {
  Box("first", {100, 100}, {50, 50});
  Image* second = Box("second", {100, 100}, {50, 50});
  second->transform().SetAsFirstSibling();
  EXPECT_EQ(Order(), (std::vector<std::string>{"second", "first"}));
}

TEST_F(UIDrawListTest, ItemsCarryFinalColourAlphaAndRectangle) {
  SceneObject* holder = Holder();
  holder->AddComponent<CanvasGroup>()->alpha(0.5f);
  // Anchors 0 to 1 with no extra size make inner fill holder, which fills Main, so the box below
  // still sits at plain canvas coordinates.
  SceneObject* inner = &Rect("inner", &holder->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  inner->AddComponent<CanvasGroup>()->alpha(0.5f);
  Image* img = Box("img", {300, 400}, {100, 60}, &inner->transform());
  img->color(Color(1, 0, 0, 0.8f));

  UIDrawItem item = Item("img");
  // The groups multiply, 0.5 x 0.5 = 0.25, and item.alpha holds only their part. The image's own
  // 0.8 goes into the colour: 0.25 x 0.8 = 0.2.
  EXPECT_FLOAT_EQ(item.alpha, 0.25f);
  EXPECT_NEAR(item.color.a, 0.2f, 1e-6f);
  ExpectNear2(item.screenCorners[0], {250, 370});
  ExpectNear2(item.screenCorners[2], {350, 430});
  ASSERT_EQ(item.batches.size(), 1u);
  for (const UIVertex& v : item.batches[0].vertices) EXPECT_NEAR(v.color.a, 0.2f, 1e-6f);
  EXPECT_FALSE(item.grayscale);
  EXPECT_FALSE(item.clipped);

  inner->GetComponent<CanvasGroup>()->alpha(0);
  EXPECT_TRUE(Order().empty()) << "fully transparent graphics are left out";
}

TEST_F(UIDrawListTest, ScaledCanvasDrawsInPixels) {
  engine.SetScreenSize(540, 960);  // half the reference: scale factor 0.5
  Box("img", {300, 400}, {100, 60});
  UIDrawItem item = Item("img");
  // The unscaled corner (300 - 50, 400 - 30) = (250, 370) times 0.5.
  ExpectNear2(item.screenCorners[0], {125, 185});
  ExpectNear2(item.screenCorners[2], {175, 215});
  ExpectNear2({item.batches[0].vertices[2].position.x, item.batches[0].vertices[2].position.y}, {175, 215});
}

TEST_F(UIDrawListTest, GreyscaleAndClippingTravelWithTheItem) {
  Image* mask = Box("mask", {500, 500}, {200, 200});
  mask->gameObject().AddComponent<RectMask>();
  Image* child = Box("child", {0, 0}, {50, 50}, &mask->transform());
  child->gameObject().AddComponent<GrayscaleEffect>();
  UIDrawItem item = Item("child");
  EXPECT_TRUE(item.grayscale);
  EXPECT_TRUE(item.clipped);
  // The child is centred on the mask's lower corner and spans 375 to 425, yet the clip rectangle
  // is the whole mask: 500 - 100 to 500 + 100.
  ExpectNear2(item.clipRect.min(), {400, 400});
  ExpectNear2(item.clipRect.max(), {600, 600});
  EXPECT_FALSE(Item("mask").clipped) << "a mask clips what is under it, not itself";
  child->gameObject().GetComponent<GrayscaleEffect>()->enabled(false);
  EXPECT_FALSE(Item("child").grayscale);
}

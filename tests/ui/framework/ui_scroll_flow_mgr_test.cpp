// The carousel: layout, wrapping, automatic moves and the snap after a real drag.
#include "ui/framework/ui_scroll_flow_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

using OrvBasic::UI::UIScrollFlowItem;
using OrvBasic::UI::UIScrollFlowMgr;
using Names = std::vector<std::string>;

class Card : public UIScrollFlowItem {
 public:
  void OnSelectedThisItem() override { *lastSelected = name(); }
  std::string* lastSelected = nullptr;
};

class UIScrollFlowMgrTest : public skyhull_test::UIFrameworkTest {
 protected:
  // Cards c0..c(n-1) on a 1000 by 400 area at the screen centre (540, 960); 100 px of drag is
  // 0.2 of the track.
  UIScrollFlowMgr* Make(int32_t n) {
    engine::RectTransform& area = Rect("Flow", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 400});
    area.gameObject().AddComponent<engine::Image>();  // takes the drags
    flow = area.gameObject().AddComponent<UIScrollFlowMgr>();
    flow->Rect = &area;
    flow->Width = 500;
    flow->MaxScale = 2;
    flow->PositionCurve = engine::AnimationCurve::Linear(-2, -2, 2, 2);
    flow->ScaleCurve = engine::AnimationCurve({{0, 0.5f}, {0.5f, 1}, {1, 0.5f}});
    flow->ApaCurve = engine::AnimationCurve::Constant(-2, 2, 1);
    std::vector<Card*> cards;
    for (int32_t i = 0; i < n; ++i) {
      engine::RectTransform& rt = Rect("c" + std::to_string(i), &area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {150, 200});
      auto* card = rt.gameObject().AddComponent<Card>();
      card->canvasGroup = rt.gameObject().AddComponent<engine::CanvasGroup>();
      card->lastSelected = &lastSelected;
      cards.push_back(card);
    }
    flow->Refresh(cards);
    return flow;
  }
  Names Order() const {
    Names out;
    for (const auto& card : flow->items()) out.push_back(card->name());
    return out;
  }
  void ExpectSlots(float first) const {
    for (size_t i = 0; i < flow->items().size(); ++i)
      EXPECT_NEAR(flow->items()[i]->v, first + 0.2f * static_cast<float>(i), 1e-4f) << Order()[i];
  }
  std::string CurrentName() const { return flow->Current ? flow->Current->name() : "none"; }
  bool Settle() {
    return RunUntil([&] { return !flow->_anim; });
  }

  UIScrollFlowMgr* flow = nullptr;
  std::string lastSelected;
};

TEST_F(UIScrollFlowMgrTest, SixCardsRestOnSlotsWithTheLastTwoWrappedToTheFront) {
  Make(6);
  EXPECT_EQ(Order(), (Names{"c4", "c5", "c0", "c1", "c2", "c3"}));
  ExpectSlots(0.1f);
  EXPECT_FLOAT_EQ(flow->VMin, 0.1f);
  EXPECT_FLOAT_EQ(flow->VMax, 1.1f);
  EXPECT_EQ(CurrentName(), "c0");
  EXPECT_EQ(lastSelected, "c0");

  UIScrollFlowItem* centre = flow->items()[2].Get();
  EXPECT_NEAR(centre->transform().localPosition().x, 250, 1e-3f);
  EXPECT_NEAR(centre->transform().localPosition().y, 20, 1e-3f);
  EXPECT_NEAR(centre->sv, 2, 1e-4f);
  EXPECT_FLOAT_EQ(centre->canvasGroup->alpha(), 1);

  // Larger cards draw over smaller ones; cards off the 0.1..0.9 span are not ranked.
  engine.Step();
  EXPECT_EQ(centre->transform().GetSiblingIndex(), 4u);
  EXPECT_EQ(flow->items()[5]->transform().GetSiblingIndex(), 5u);
}

// The last slot sits at 0.5 + 0.2 x 9, which in floats lands a hair above the upper bound
// 0.2 x 7 + 0.9: that card is still on the track and must not wrap.
TEST_F(UIScrollFlowMgrTest, TwelveCardsWrapOnlyTheLastTwo) {
  Make(12);
  EXPECT_EQ(Order(), (Names{"c10", "c11", "c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}));
  ExpectSlots(0.1f);
  EXPECT_EQ(CurrentName(), "c0");
}

TEST_F(UIScrollFlowMgrTest, ToNextAndToBeforeMoveOneSlotAndWrap) {
  Make(6);
  flow->ToNext();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Order(), (Names{"c5", "c0", "c1", "c2", "c3", "c4"}));
  ExpectSlots(0.1f);
  EXPECT_EQ(CurrentName(), "c1");
  EXPECT_EQ(lastSelected, "c1");

  flow->ToBefore();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Order(), (Names{"c4", "c5", "c0", "c1", "c2", "c3"}));
  ExpectSlots(0.1f);
  EXPECT_EQ(CurrentName(), "c0");
}

TEST_F(UIScrollFlowMgrTest, ToIndexCentresTheCardAfterIt) {
  Make(6);
  flow->ToIndex(3);  // track position 3 is c1: it goes left of the centre, c2 is centred
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CurrentName(), "c2");
  flow->ToIndex(6);
  flow->ToIndex(-1);
  EXPECT_FALSE(flow->_anim);
}

TEST_F(UIScrollFlowMgrTest, ADragFollowsTheFingerWrapsAndSnapsToASlot) {
  struct Case {
    const char* what;
    float dx;
    int32_t steps;
    Names order;
    const char* current;
  };
  const Case cases[] = {
      // 0.05 past a slot moving right: 0.15 further on.
      {"right", 25, 1, {"c3", "c4", "c5", "c0", "c1", "c2"}, "c5"},
      // 0.05 past a slot moving left: 0.05 back; the first card wrapped to the right end.
      {"left", -75, 2, {"c5", "c0", "c1", "c2", "c3", "c4"}, "c1"},
      // Far left: both left cards wrap, one after the other.
      {"far left", -175, 5, {"c0", "c1", "c2", "c3", "c4", "c5"}, "c2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (flow) {
      scene().Destroy(&flow->gameObject());
      engine.Step();
    }
    Make(6);
    pointer.Press({540, 960});
    pointer.MoveTo({540 + c.dx, 960}, c.steps);
    EXPECT_EQ(Order(), c.order) << "while dragging";
    pointer.Release();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Order(), c.order);
    ExpectSlots(0.1f);
    EXPECT_EQ(CurrentName(), c.current);
  }
}

TEST_F(UIScrollFlowMgrTest, ThreeCardsNeverWrapAndStopAtTheirEnds) {
  Make(3);
  EXPECT_FLOAT_EQ(flow->VMin, 0.1f);
  EXPECT_FLOAT_EQ(flow->VMax, 0.9f);
  ExpectSlots(0.5f);
  flow->ToBefore();  // the first card is already centred
  EXPECT_FALSE(flow->_anim);

  for (int32_t i = 0; i < 2; ++i) {
    flow->ToNext();
    ASSERT_TRUE(Settle());
  }
  EXPECT_EQ(Order(), (Names{"c0", "c1", "c2"}));
  ExpectSlots(0.1f);
  EXPECT_EQ(CurrentName(), "c2");
  flow->ToNext();  // the last card is centred
  EXPECT_FALSE(flow->_anim);

  // Dragged past the end, the row comes back inside its bounds.
  pointer.Drag({540, 960}, {340, 960}, 4);
  ASSERT_TRUE(Settle());
  ExpectSlots(0.1f);
  EXPECT_EQ(Order(), (Names{"c0", "c1", "c2"}));
}

TEST_F(UIScrollFlowMgrTest, AnEmptyCarouselIgnoresEverything) {
  Make(0);
  EXPECT_EQ(flow->Current.Get(), nullptr);
  flow->ToNext();
  flow->ToBefore();
  flow->ToIndex(0);
  EXPECT_FALSE(flow->_anim);
  pointer.Drag({540, 960}, {740, 960}, 4);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(flow->items().empty());
}

}  // namespace

// GoodsGrid: where a slot puts its item, the drag plane, the drag callbacks and slot equality.
#include "services/config/goods_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector3;
using OrvBasic::Common::GoodsGrid;
using OrvBasic::Common::IGoosForGrid;
using NormalType = GoodsGrid::NormalType;

// Stands in for a draggable item: GoodsGrid reports to it through IGoosForGrid, and it records
// positions and calls in order without moving itself. The tests feed pointer events to a slot by
// hand and then read what arrived here.
class Goods : public engine::Component, public IGoosForGrid {
 public:
  void SetPositionByGrid(Vector3 pos) override { positions.push_back(pos); }
  void SetGoodsGrid(GoodsGrid* gg) override { grid = gg; }
  void OnGridClick(bool draging) override { calls.push_back(draging ? "click dragging" : "click"); }
  void OnBeginDrag(GoodsGrid*) override { calls.push_back("begin"); }
  // The target is null when the drag ends over no slot, so its name is added only when there is
  // one.
  void OnEndDrag(GoodsGrid* self, GoodsGrid* target) override {
    calls.push_back(std::string("end") + (target ? " on " + target->name() : ""));
  }
  std::vector<Vector3> positions;
  std::vector<std::string> calls;
  GoodsGrid* grid = nullptr;
};

// Rotated axes carry rounding errors, hence a tolerance and not equality.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class GoodsGridTest : public skyhull_test::EngineTest {
 protected:
  GoodsGrid* MakeSlot(const std::string& name) { return scene().CreateObject(name)->AddComponent<GoodsGrid>(); }

  // These initialisers run after the base fixture is built, so scene() is ready for them.
  GoodsGrid* slot = MakeSlot("slot");
  Goods* goods = scene().CreateObject("goods")->AddComponent<Goods>();
};

// The offset is applied along the slot's own axes. After the turn, 1 along right gives (0, 0, -1),
// 2 along up gives (0, 2, 0) and 3 along forward gives (3, 0, 0); added to the position (1, 2, 3)
// that makes (4, 4, 2).
TEST_F(GoodsGridTest, TheSlotPositionRunsAlongTheSlotsAxes) {
  slot->transform().position({1, 2, 3});
  slot->transform().eulerAngles({0, 90, 0});  // right is -z, forward is +x
  slot->centerOffest({1, 2, 3});
  ExpectNear(slot->SlotPosition(), {1 + 3, 2 + 2, 3 - 1});
}

TEST_F(GoodsGridTest, TheNormalIsTheChosenAxis) {
  slot->transform().eulerAngles({0, 90, 0});
  // The last case casts 9, which is none of the three named axes tested here, and expects the
  // right axis as the fallback.
  struct Case {
    NormalType type;
    Vector3 normal;
  } cases[] = {{NormalType::Formard, {1, 0, 0}}, {NormalType::Up, {0, 1, 0}}, {NormalType::Right, {0, 0, -1}},
               {static_cast<NormalType>(9), {0, 0, -1}}};
  for (const Case& c : cases) {
    slot->normalType(c.type);
    ExpectNear(slot->Normal(), c.normal);
  }
}

// Setting the item a slot already holds does nothing, so only one position is recorded.
TEST_F(GoodsGridTest, PuttingAnItemInPlacesItOnce) {
  slot->centerOffest({0, 1, 0});
  slot->Goods(goods);
  slot->Goods(goods);
  ASSERT_EQ(goods->positions.size(), 1u);
  ExpectNear(goods->positions[0], {0, 1, 0});
  EXPECT_EQ(goods->grid, slot);
  EXPECT_EQ(slot->Goods(), goods);
}

// With the Up normal the drag plane is y = 0 through the slot. The camera hangs 10 above it
// looking down, so the ray through the middle of the screen meets the plane at the origin, the
// value expected for the drag.
TEST_F(GoodsGridTest, DraggingFollowsThePointerOnThePlaneAndEndsOverTheSlotBelow) {
  auto* camObject = scene().CreateObject("cam");
  camObject->transform().position({0, 10, 0});
  camObject->transform().eulerAngles({90, 0, 0});  // looking straight down
  auto* cam = camObject->AddComponent<engine::Camera>();
  slot->normalType(NormalType::Up);
  slot->Goods(goods);
  GoodsGrid* other = MakeSlot("other");

  engine::PointerEventData e;
  e.pointerPressRaycast.camera = cam;
  e.position = {engine.screenWidth() / 2.0f, engine.screenHeight() / 2.0f};
  slot->OnBeginDrag(e);
  slot->OnDrag(e);
  // The object under the pointer at release decides the target: its GoodsGrid is what OnEndDrag
  // hands to the item.
  e.pointerCurrentRaycast.gameObject = &other->gameObject();
  slot->OnEndDrag(e);
  EXPECT_EQ(goods->calls, (std::vector<std::string>{"begin", "end on other"}));
  // Entry 0 comes from putting the item in; the drag adds the other two.
  ASSERT_EQ(goods->positions.size(), 3u);
  ExpectNear(goods->positions[1], {0, 0, 0});
  ExpectNear(goods->positions[2], {0, 0, 0});

  // Released over nothing, the item is still told that the drag ended, with a null target.
  e.pointerCurrentRaycast.gameObject = nullptr;
  slot->OnBeginDrag(e);
  slot->OnEndDrag(e);
  EXPECT_EQ(goods->calls.back(), "end");
}

// Neither an empty slot nor one with dragging off reports a drag or moves the item. The click
// still gets through, and without the dragging flag, so the ignored OnBeginDrag left no drag state
// behind.
TEST_F(GoodsGridTest, NoDragWhenSwitchedOffOrEmpty) {
  engine::PointerEventData e;
  slot->OnBeginDrag(e);  // empty slot
  slot->Goods(goods);
  slot->Drag(false);
  slot->OnBeginDrag(e);
  slot->OnDrag(e);
  slot->OnEndDrag(e);
  slot->OnPointerClick(e);
  EXPECT_EQ(goods->calls, std::vector<std::string>{"click"});
  EXPECT_EQ(goods->positions.size(), 1u);
}

TEST_F(GoodsGridTest, ADestroyedItemLeavesTheSlotEmpty) {
  slot->Goods(goods);
  scene().Destroy(&goods->gameObject());
  // The step lets the destruction take effect before the slot is asked again.
  engine.Step();
  EXPECT_EQ(slot->Goods(), nullptr);
  engine::PointerEventData e;
  slot->OnPointerClick(e);  // nothing to tell
}

// slot keeps its initial bag and id of 0, so only the first case matches; a difference in either
// number is enough. Same also accepts null: two nulls are equal, one is not.
TEST_F(GoodsGridTest, SlotsAreEqualByBagAndId) {
  GoodsGrid* other = MakeSlot("other");
  struct Case {
    int32_t bag, id;
    bool same;
  } cases[] = {{0, 0, true}, {1, 0, false}, {0, 2, false}};
  for (const Case& c : cases) {
    other->BagType(c.bag);
    other->Id(c.id);
    EXPECT_EQ(GoodsGrid::Same(slot, other), c.same);
    EXPECT_EQ(*slot == *other, c.same);
  }
  EXPECT_TRUE(GoodsGrid::Same(nullptr, nullptr));
  EXPECT_FALSE(GoodsGrid::Same(slot, nullptr));
}

}  // namespace

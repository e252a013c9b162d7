// The drag-and-merge grid: dropping an item on one of the same level merges them one level
// up; on one of another level the two swap places.
#include "ui/framework/ui_merga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

using OrvBasic::UI::UIMergaItemBase;
using OrvBasic::UI::UIMergaMgr;

// Checks what happens when one grid cell is dropped on another, using a cell and a grid that only
// record the calls made to them. The fixture sets up a camera, the grid and two cells with box
// colliders, one of them under the screen centre. A test fills the cells with AddItem and then
// runs DragOntoTarget, which calls the drag handlers directly instead of moving a pointer. The
// outcome is read from the cells' levels, their recorded grid indexes, their positions and the
// order of the grid's list.
class Cell : public UIMergaItemBase<std::string> {
 public:
  void ApplyItemView(int32_t, const std::string& data) override { shown = data; }
  void ApplyItemMergeSuccessView(int32_t gridIndex) override { mergedAt = gridIndex; }
  void ApplyItemOnBeginDrag() override {}
  void ApplyItemOnDraged() override {}
  void OnGridIndexChanged(int32_t gridIndex) override { movedTo = gridIndex; }
  std::string shown;
  int32_t mergedAt = -1, movedTo = -1;
};

// Leaves the building of the grid empty, because the fixture makes the cells itself and adds them
// through Take. The order of those calls decides each cell's place in the list.
class Grid : public UIMergaMgr<std::string> {
 public:
  void InitMergaGrids(const std::vector<std::string>&) override {}
  void Take(Cell* c) { mergaItems.emplace_back(c); }
  Cell* At(size_t i) const { return static_cast<Cell*>(mergaItems[i].Get()); }
};

class UIMergaItemBaseTest : public skyhull_test::UIFrameworkTest {
 protected:
  void SetUp() override {
    UIFrameworkTest::SetUp();
    engine::SceneObject* cam = scene().CreateObject("Cam");
    cam->tag(engine::Camera::kMainCameraTag);
    cam->transform().position({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    grid = scene().CreateObject("Grid")->AddComponent<Grid>();
    // Level 5 is the highest, which the last test relies on when it drops one level 5 item on
    // another.
    grid->MaxIndex = 5;
    // The dragged cell sits aside; the target sits on the camera's axis, under the screen centre.
    from = MakeCell("GridItem0", {100, 0, 0});
    to = MakeCell("GridItem1", {0, 0, 0});
  }
  // The number in the name must match the order of the calls: GridItem0 is taken first and sits at
  // index 0, GridItem1 at index 1. The tests expect these numbers as the grid indexes.
  Cell* MakeCell(const std::string& name, engine::Vector3 at) {
    engine::SceneObject* o = scene().CreateObject(name, &grid->transform());
    o->transform().position(at);
    o->AddComponent<engine::BoxCollider>()->size({2, 2, 2});
    auto* cell = o->AddComponent<Cell>();
    cell->HostUpgradle = grid;
    grid->Take(cell);
    return cell;
  }
  // Begin, drag over the screen centre, end.
  void DragOntoTarget() {
    // One event serves all three calls, so the drop happens at the centre of the 1080 by 1920
    // screen, where the target cell is.
    engine::PointerEventData e;
    e.position = {540, 960};
    from->OnBeginDrag(e);
    from->OnDrag(e);
    from->OnEndDrag(e);
  }

  Grid* grid = nullptr;
  Cell* from = nullptr;
  Cell* to = nullptr;
};

TEST_F(UIMergaItemBaseTest, SameLevelsMergeOneLevelUp) {
  from->AddItem(2, "plane");
  to->AddItem(2, "plane");
  EXPECT_EQ(from->shown, "plane");
  DragOntoTarget();
  // Two items of level 2 leave one of level 3 in the target, whose grid index is 1. The dragged
  // cell becomes empty and its level goes back to -1.
  EXPECT_EQ(to->Index, 3);
  EXPECT_EQ(to->mergedAt, 1);
  EXPECT_EQ(grid->CurrentIndex(), 3);
  EXPECT_TRUE(from->IsEmpty());
  EXPECT_EQ(from->Index, -1);
}

TEST_F(UIMergaItemBaseTest, DifferentLevelsSwapPlaces) {
  from->AddItem(1, "a");
  to->AddItem(2, "b");
  DragOntoTarget();
  // Each cell ends where the other began, so the target moves to x = 100, the place the dragged
  // cell was picked up from. The grid's list swaps as well, while both cells keep their levels.
  EXPECT_EQ(from->transform().localPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(to->transform().localPosition(), (engine::Vector3{100, 0, 0}));
  EXPECT_EQ(from->movedTo, 1);
  EXPECT_EQ(to->movedTo, 0);
  EXPECT_EQ(grid->At(0), to);
  EXPECT_EQ(grid->At(1), from);
  EXPECT_EQ(from->Index, 1);
  EXPECT_EQ(to->Index, 2);
}

TEST_F(UIMergaItemBaseTest, EmptyCellsAndTheTopLevelDoNotMerge) {
  from->AddItem(5, "top");
  to->AddItem(5, "top");
  // The levels are equal but already at MaxIndex, so nothing is merged and the dragged cell keeps
  // its item.
  DragOntoTarget();
  EXPECT_EQ(to->Index, 5);
  EXPECT_FALSE(from->IsEmpty());

  from->IsEmpty(true);
  DragOntoTarget();
  EXPECT_EQ(to->Index, 5);
}

}  // namespace

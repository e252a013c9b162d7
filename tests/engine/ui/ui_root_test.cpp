// CreateUIRoot: the "Canvas" object with its "Main" child and the scene's event system.
#include "engine/ui/ui_root.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
using UIRootTest = skyhull_test::UITest;
}

// Checks the UI root that the fixture's SetUp has already built: its names and layer, a Main
// rectangle as large as the canvas, overlay rendering, and that a further CreateUIRoot call on the
// same scene hands back the existing event system.
TEST_F(UIRootTest, HasTheCanvasItsMainChildAndOneEventSystem) {
  // ASSERT rather than EXPECT, because the next line dereferences the pointer.
  ASSERT_NE(root.canvas, nullptr);
  EXPECT_EQ(root.canvas->name(), "Canvas");
  EXPECT_EQ(scene().Find("Canvas/Main"), root.main);
  EXPECT_EQ(root.main->layer(), kUILayer);
  ASSERT_NE(root.eventSystem, nullptr);
  EXPECT_EQ(CreateUIRoot(scene()).eventSystem, root.eventSystem) << "one event system per scene";
  auto& canvasRect = static_cast<RectTransform&>(root.canvas->transform());
  auto& mainRect = static_cast<RectTransform&>(root.main->transform());
  EXPECT_EQ(mainRect.rect().size(), canvasRect.rect().size());
  EXPECT_EQ(root.canvas->GetComponent<Canvas>()->renderMode(), RenderMode::ScreenSpaceOverlay);
}

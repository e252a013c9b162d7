// The ImGui overlay builds frames headless, and its widgets can be pressed by pointer.
#include "engine/debuggui/imgui_overlay.h"

#include <imgui.h>

#include "engine/debuggui/debug_overlay.h"
#include "support/engine_fixture.h"

namespace {

using skyhull_test::EngineTest;

class ImGuiOverlayTest : public EngineTest {};

TEST_F(ImGuiOverlayTest, PanelsRunHeadlessAndAButtonPressesByPointer) {
  engine::ImGuiOverlay imgui(engine.overlay(), 1080, 1920);
  EXPECT_TRUE(engine.overlay().active());
  int clicks = 0;
  engine.overlay().AddPanel("test", [&] {
    ImGui::Begin("面板");
    if (ImGui::Button("清空存档")) ++clicks;
    engine::ImGuiOverlay::NoteItem("clear");
    ImGui::End();
  });
  engine.RunFrames(2);
  float x = 0, y = 0;
  ASSERT_TRUE(imgui.FindItem("clear", x, y));
  imgui.Pointer(x, y, false);
  engine.RunFrames(1);
  imgui.Pointer(x, y, true);
  engine.RunFrames(1);
  imgui.Pointer(x, y, false);
  engine.RunFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(imgui.frameCount(), 5);
  EXPECT_FALSE(imgui.FindItem("missing", x, y));
}

TEST_F(ImGuiOverlayTest, DetachesOnDestruction) {
  { engine::ImGuiOverlay imgui(engine.overlay(), 540, 960); }
  EXPECT_FALSE(engine.overlay().active());
  EXPECT_EQ(engine::ImGuiOverlay::Current(), nullptr);
  engine.RunFrames(1);
}

}  // namespace

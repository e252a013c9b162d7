// The ImGui overlay builds frames headless, and its widgets can be pressed by pointer.
#include "engine/debuggui/imgui_overlay.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/debuggui/debug_overlay.h"
#include "support/engine_fixture.h"

namespace {

using skyhull_test::EngineTest;

// Drives the debug overlay without a window: panels are built by running engine frames, and
// presses are fed in as pointer positions. Constructing an ImGuiOverlay attaches it to the
// engine's overlay and destroying it detaches it, so its scope decides when panels run. The last
// test reads panel sources and looks up their characters in the font.
class ImGuiOverlayTest : public EngineTest {};

TEST_F(ImGuiOverlayTest, PanelsRunHeadlessAndAButtonPressesByPointer) {
  engine::ImGuiOverlay imgui(engine.overlay(), 1080, 1920);
  EXPECT_TRUE(engine.overlay().active());
  int clicks = 0;
  engine.overlay().AddPanel("test", [&] {
    ImGui::Begin("面板");
    if (ImGui::Button("清空存档")) ++clicks;
    // Has to follow the button directly, so that the name "clear" is tied to that item and
    // FindItem can return its position.
    engine::ImGuiOverlay::NoteItem("clear");
    ImGui::End();
  });
  // ImGui settles an auto-sized window over its first frames, so the position is asked for only
  // after two.
  engine.RunFrames(2);
  float x = 0, y = 0;
  ASSERT_TRUE(imgui.FindItem("clear", x, y));
  // Hover, press and release each get a frame of their own, because an ImGui button reports its
  // click on release after a press that began over it. With the two frames above that makes five.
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
  // The engine must still run a frame with no overlay attached.
  engine.RunFrames(1);
}

// Every character the game's panels write has a glyph in the overlay's atlas: a label with a
// character outside the common CJK set needs it listed in data/resources/overlay_glyphs.txt.
TEST_F(ImGuiOverlayTest, TheTuningPanelsCharactersAllHaveGlyphs) {
  engine::ImGuiOverlay imgui(engine.overlay(), 540, 960);
  ImGui::SetCurrentContext(imgui.context());
  ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  if (font->FindGlyphNoFallback(0x4E2D) == nullptr) GTEST_SKIP() << "no CJK system font on this machine";
  const std::filesystem::path screens = std::filesystem::path(SKYHULL_DATA_DIR) / ".." / "src" / "ui" / "screens";
  std::string missing;
  for (const auto& entry : std::filesystem::directory_iterator(screens)) {
    // `rfind` from position 0 matches only at the start, so this keeps files whose names begin
    // with the prefix.
    if (entry.path().filename().string().rfind("ui_wgui", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (size_t i = 0; i < s.size();) {
      unsigned int c = 0;
      const int n = ImTextCharFromUtf8(&c, s.c_str() + i, s.c_str() + s.size());
      // Stops at input that yields no bytes, since `i` would not move on and the loop would never
      // end.
      if (n <= 0) break;
      // The upper bound keeps the cast to a 16-bit ImWchar exact. The search in `missing` lists
      // each absent character once.
      if (c >= 0x2E80 && c <= 0xFFFF && font->FindGlyphNoFallback(static_cast<ImWchar>(c)) == nullptr &&
          missing.find(s.substr(i, static_cast<size_t>(n))) == std::string::npos)
        missing += s.substr(i, static_cast<size_t>(n));
      i += static_cast<size_t>(n);
    }
  }
  EXPECT_EQ(missing, "") << "add these to data/resources/overlay_glyphs.txt";
}

}  // namespace

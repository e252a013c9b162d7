// WindowRun: the windowed frame loop in a hidden offscreen window. A scripted click reaches a
// button through SDL's queue and the real pointer path, a screenshot lands on disk with what
// was drawn, the exit time stops the loop and quit is raised once on the way out.
#include "engine/platform/window_run.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/debuggui/debug_overlay.h"
#include "engine/platform/app_events.h"
#include "engine/render/image_decode.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// Runs the windowed loop against a real engine and judges it by its side effects: listener counts,
// log lines and the pixels of the saved screenshot. A test builds its UI, takes the shared
// options, adds a script, screenshots or an exit time, then calls Open and, if that succeeds, Run.
// The window is a tenth of the 1080 by 1920 layout the boxes are placed in, so layout positions
// divide by ten to give pixels. Scripts and images live in a folder made for the test and removed
// after it.
class WindowRunTest : public skyhull_test::UITest {
 protected:
  void SetUp() override {
    skyhull_test::UITest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("skyhull_window_run_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  WindowRunOptions Options() {
    WindowRunOptions o;
    o.window.width = 108;
    o.window.height = 192;
    o.window.hidden = true;
    o.window.vsync = false;
    // A fixed step makes the frame count predictable: 0.5 seconds at 1/60 is 30 frames.
    o.frameTime = 1.0 / 60.0;
    return o;
  }
  std::string Script(const std::string& text) {
    const std::string path = (dir_ / "input.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(WindowRunTest, ScriptedClickPressesTheButtonAndTheScreenshotShowsIt) {
  Image* image = Box("Btn", {540, 960}, {600, 600});
  image->color(Color::red());
  int clicks = 0;
  image->gameObject().AddComponent<Button>()->onClick().AddListener([&clicks] { ++clicks; });
  int quits = 0;
  engine.appEvents().OnQuit([&quits] { ++quits; });

  WindowRunOptions options = Options();
  // The button spans 240 to 840 across and 660 to 1260 up, so a tap at 1, 1 misses it and clicks
  // stays at 1.
  options.inputScript = Script("# press the red button\n0.2 click Btn\n0.3 tap 1 1\n");
  options.screenshots = {{(dir_ / "shots" / "frame.png").string(), 0.4}};
  options.exitAt = 0.5;
  WindowRun run;
  if (!run.Open(engine, options)) GTEST_SKIP() << "no OpenGL window can be made here";
  EXPECT_EQ(run.Run(), 0);
  run.Close();

  EXPECT_EQ(clicks, 1) << "the click on Btn, and not the tap in the corner";
  EXPECT_EQ(quits, 1);
  // The loop can stop only on a frame boundary, hence one frame of tolerance.
  EXPECT_NEAR(run.runTime(), 0.5, 1.0 / 60.0 + 1e-9);
  EXPECT_GE(run.Summary().frames, 30);

  std::ifstream png(dir_ / "shots" / "frame.png", std::ios::binary);
  ASSERT_TRUE(png) << "the screenshot was written, its folder made";
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  TexturePtr shot = DecodeImage(bytes);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 108);
  ASSERT_EQ(shot->height(), 192);
  // Layout centre 540, 960 is pixel 54, 96; the button covers pixels 24 to 84 across, which leaves
  // 2, 2 outside it.
  const Color centre = shot->GetPixel(54, 96);
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_LT(centre.g, 0.1f);
  const Color corner = shot->GetPixel(2, 2);
  EXPECT_LT(corner.r, 0.1f) << "outside the button the frame is clear";
}

TEST_F(WindowRunTest, DebugOverlayDrawsOnTopOfTheUI) {
  Box("under", {540, 960}, {1080, 1920})->color(Color::red());
  engine.overlay().AddPanel("probe", [] {
    // Position and size apply to the next Begin, so they must come before it; the pushed colour is
    // popped to keep ImGui's style stack balanced.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(60, 60));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 1, 1));
    ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::End();
    ImGui::PopStyleColor();
  });
  WindowRunOptions options = Options();
  options.screenshots = {{(dir_ / "overlay.png").string(), 0.1}};
  options.exitAt = 0.15;
  WindowRun run;
  if (!run.Open(engine, options)) GTEST_SKIP() << "no OpenGL window can be made here";
  EXPECT_EQ(run.Run(), 0);
  run.Close();
  std::ifstream png(dir_ / "overlay.png", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  TexturePtr shot = DecodeImage(bytes);
  ASSERT_TRUE(shot);
  // ImGui counts from the top-left, the texture from the bottom-left.
  const Color panel = shot->GetPixel(30, shot->height() - 30);
  EXPECT_GT(panel.b, 0.9f);
  EXPECT_LT(panel.r, 0.1f) << "the overlay covers the UI";
  // The panel is 60 pixels wide, so x = 80 lies to its right, where the full-size red box is still
  // visible.
  EXPECT_GT(shot->GetPixel(80, 40).r, 0.9f) << "beside the panel the UI shows";
}

TEST_F(WindowRunTest, ScreenshotNeverReachedFailsTheRun) {
  WindowRunOptions options = Options();
  // Due at 5 seconds in a run that ends at 0.1, so its time cannot come and Run must return 1.
  options.screenshots = {{(dir_ / "late.png").string(), 5.0}};
  options.exitAt = 0.1;
  WindowRun run;
  if (!run.Open(engine, options)) GTEST_SKIP() << "no OpenGL window can be made here";
  skyhull_test::LogCapture log(LogLevel::Error);
  EXPECT_EQ(run.Run(), 1);
  EXPECT_TRUE(log.Contains("not taken"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "late.png"));
}

TEST_F(WindowRunTest, BrokenScriptRefusesToOpen) {
  WindowRunOptions options = Options();
  options.inputScript = Script("0.5 click\n");
  skyhull_test::LogCapture log(LogLevel::Error);
  WindowRun run;
  EXPECT_FALSE(run.Open(engine, options));
  EXPECT_TRUE(log.Contains("line 1"));
  // After a refused Open there is nothing to run, and Frame has to say so by returning false.
  EXPECT_FALSE(run.Frame());
}

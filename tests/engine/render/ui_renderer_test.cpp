// UIRenderer: UI drawn into a real (hidden, offscreen) GL window and read back: an Image on a
// canvas lands where the layout puts it, clip rectangles cut, textures follow their revision.
#include "engine/render/ui_renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/platform/window.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// Runs draw lists through the renderer in a hidden window and checks the pixels and draw
// statistics that come back. The fixture opens the window first and then the renderer, and takes
// them down in the reverse order; where no video or context is available the tests are skipped.
// Some tests build their list from laid-out UI boxes, the others hand over a quad made by hand to
// control its clip, texture or indices.
constexpr int kWidth = 108, kHeight = 192;  // a tenth of the 1080x1920 reference canvas

class UIRendererTest : public skyhull_test::UITest {
 protected:
  void SetUp() override {
    skyhull_test::UITest::SetUp();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    // Set only once the subsystem has started, so that TearDown, which also runs after a skip,
    // does not quit something that was never begun.
    videoStarted_ = true;
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    if (!window_.Open(options)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    ASSERT_TRUE(renderer_.Init());
    // The layout must use the window's real pixel size, or the pixel positions checked by the
    // tests would not match the canvas.
    engine.SetScreenSize(window_.pixelWidth(), window_.pixelHeight());
  }
  void TearDown() override {
    // The renderer goes first, while the window's GL context still exists to release its objects
    // in.
    if (window_.isOpen()) renderer_.Shutdown();
    window_.Close();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Clears to opaque black before each render, so a pixel that nothing covered reads as 0, 0, 0
  // and nothing is carried over from an earlier call.
  std::vector<Color32> Draw(const std::vector<UIDrawItem>& items, RenderStats* statsOut = nullptr) {
    glViewport(0, 0, window_.pixelWidth(), window_.pixelHeight());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RenderStats stats;
    renderer_.Render(items, window_.pixelWidth(), window_.pixelHeight(), stats);
    if (statsOut) *statsOut = stats;
    return ReadFramePixels(window_.pixelWidth(), window_.pixelHeight());
  }
  Color32 At(const std::vector<Color32>& pixels, int x, int y) const {
    // Pixels lie row after row: in a window 108 wide, (54, 96) is element 96 * 108 + 54 = 10422.
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(window_.pixelWidth()) + static_cast<size_t>(x)];
  }
  // A full-window quad in overlay pixels, white vertices, with `texture`.
  UIDrawItem Quad(const TexturePtr& texture, uint32_t revision) {
    UIDrawItem item;
    UIMeshBatch batch;
    batch.texture = texture;
    batch.textureRevision = revision;
    const float w = static_cast<float>(window_.pixelWidth()), h = static_cast<float>(window_.pixelHeight());
    batch.vertices = {{{0, 0, 0}, {0, 0}, Color::white()},
                      {{0, h, 0}, {0, 1}, Color::white()},
                      {{w, h, 0}, {1, 1}, Color::white()},
                      {{w, 0, 0}, {1, 0}, Color::white()}};
    // Two triangles share the diagonal from corner 0 to corner 2 and together cover the window.
    batch.indices = {0, 1, 2, 0, 2, 3};
    item.batches.push_back(batch);
    return item;
  }

  Window window_;
  UIRenderer renderer_;
  bool videoStarted_ = false;
};

// Allows each channel to be off by up to 3, so 252 passes for 255 and small rounding differences
// do not fail a test. Alpha is not compared.
bool Near(Color32 c, int r, int g, int b) {
  return std::abs(c.r - r) <= 3 && std::abs(c.g - g) <= 3 && std::abs(c.b - b) <= 3;
}

}  // namespace

TEST_F(UIRendererTest, RedImageOnCanvasLandsWhereTheLayoutPutsIt) {
  // 400x400 reference units at the canvas centre: 40x40 pixels around (54, 96).
  Image* img = Box("red", {540, 960}, {400, 400});
  img->color(Color::red());
  RenderStats stats;
  std::vector<Color32> pixels = Draw(BuildUIDrawList(), &stats);
  EXPECT_TRUE(Near(At(pixels, 54, 96), 255, 0, 0));
  // The image spans 34 to 74 across and 76 to 116 down the other axis, so this point is just
  // inside a corner, while x = 30 and y = 120 below fall just outside.
  EXPECT_TRUE(Near(At(pixels, 36, 78), 255, 0, 0));
  EXPECT_TRUE(Near(At(pixels, 30, 96), 0, 0, 0)) << "outside the image stays clear";
  EXPECT_TRUE(Near(At(pixels, 54, 120), 0, 0, 0));
  EXPECT_EQ(stats.drawCalls, 1);
  EXPECT_EQ(stats.triangles, 2);
}

TEST_F(UIRendererTest, ItemsSharingStateBatchIntoOneDrawCall) {
  // The centres fall at pixels 20, 35, 50, 65 and 80 and each box is 10 wide, so none overlap.
  // Five boxes of two triangles give the 10 expected below.
  for (int i = 0; i < 5; ++i) Box("box" + std::to_string(i), {200.0f + 150.0f * i, 960}, {100, 100})->color(Color::green());
  RenderStats stats;
  std::vector<Color32> pixels = Draw(BuildUIDrawList(), &stats);
  EXPECT_EQ(stats.drawCalls, 1);
  EXPECT_EQ(stats.triangles, 10);
  EXPECT_TRUE(Near(At(pixels, 20, 96), 0, 255, 0));
  EXPECT_TRUE(Near(At(pixels, 80, 96), 0, 255, 0));
}

TEST_F(UIRendererTest, ClipRectCutsAsAScissor) {
  UIDrawItem item = Quad(nullptr, 0);
  item.clipped = true;
  // The clip keeps the left 54 pixels of a quad that fills the window: x = 10 stays white and x =
  // 98 is cut.
  item.clipRect = engine::Rect(0, 0, kWidth / 2.0f, static_cast<float>(kHeight));
  std::vector<Color32> pixels = Draw({item});
  EXPECT_TRUE(Near(At(pixels, 10, 50), 255, 255, 255));
  EXPECT_TRUE(Near(At(pixels, kWidth - 10, 50), 0, 0, 0));
}

TEST_F(UIRendererTest, TextureIsUploadedAgainWhenItsRevisionMoves) {
  auto texture = std::make_shared<Texture2D>(2, 2);
  texture->SetPixels(std::vector<Color32>(4, Color32(0, 255, 0)));
  EXPECT_TRUE(Near(At(Draw({Quad(texture, 1)}), 50, 50), 0, 255, 0));

  texture->SetPixels(std::vector<Color32>(4, Color32(0, 0, 255)));
  // The pixels are blue by now but the revision is still 1, so the old green upload is drawn.
  // Whoever changes a texture has to move its revision for the change to show.
  EXPECT_TRUE(Near(At(Draw({Quad(texture, 1)}), 50, 50), 0, 255, 0)) << "same revision: the upload is reused";
  EXPECT_TRUE(Near(At(Draw({Quad(texture, 2)}), 50, 50), 0, 0, 255));
  EXPECT_EQ(renderer_.cachedTextures(), 1u);

  // The earlier draw lists were temporaries, so this drops the last handle outside the renderer;
  // the empty draw that follows gives the renderer a frame in which to let go of its entry.
  texture.reset();
  Draw({});
  EXPECT_EQ(renderer_.cachedTextures(), 0u) << "a texture nobody holds is let go";
}

TEST_F(UIRendererTest, MalformedBatchesDrawNothingAndDoNotCrash) {
  UIDrawItem item = Quad(nullptr, 0);
  // The quad has four vertices, so 99 spoils the only full triple, and the two indices left over
  // cannot form a triangle. Nothing drawable remains.
  item.batches[0].indices = {0, 1, 99, 0, 2};  // an index past the vertices, a stray pair
  RenderStats stats;
  std::vector<Color32> pixels = Draw({item}, &stats);
  EXPECT_EQ(stats.drawCalls, 0);
  EXPECT_TRUE(Near(At(pixels, 50, 50), 0, 0, 0));
}

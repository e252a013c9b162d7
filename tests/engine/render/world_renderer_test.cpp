// A real offscreen GL frame: one coloured mesh in front of the main camera, read back. Skipped
// where no OpenGL 3.3 context can be made.
#include "engine/render/world_renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/address_sanitizer.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "support/engine_fixture.h"

#if defined(SKYHULL_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr int kSize = 64;

// The software GL driver keeps allocations only its JIT-compiled code points at, which the
// leak checker cannot see; they are the driver's, not ours, so they are left out of its count.
class DriverAllocations {
 public:
#if defined(SKYHULL_ADDRESS_SANITIZER)
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#endif
};

// A hidden window with a GL 3.3 core context and a framebuffer object of our own, so the
// test reads pixels it drew whatever the video driver does with the window.
class GlContext {
 public:
  GlContext() {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("world test", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0 || epoxy_gl_version() < 33) return;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(2, rbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSize, kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rbo_[1]);
    ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~GlContext() {
    if (fbo_) {
      glDeleteFramebuffers(1, &fbo_);
      glDeleteRenderbuffers(2, rbo_);
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up for the rest of the process: shutting it down unloads the
    // GL driver, whose own allocations then read as leaks to the address sanitizer.
  }
  bool ready() const { return ready_; }

  // RGBA bytes of the pixel at (x, y) from the bottom-left corner.
  std::vector<uint8_t> Pixel(int x, int y) const {
    std::vector<uint8_t> rgba(4);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

 private:
  bool ready_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0;
  GLuint rbo_[2] = {0, 0};
};

class WorldRenderer : public skyhull_test::EngineTest {};

TEST_F(WorldRenderer, DrawsAColouredMeshThroughTheMainCamera) {
  [[maybe_unused]] DriverAllocations driver;
  GlContext gl;
  if (!gl.ready()) GTEST_SKIP() << "no OpenGL 3.3 context here: " << SDL_GetError();
  engine.SetScreenSize(kSize, kSize);

  engine::SceneObject* cam = scene().CreateObject("MCam");
  cam->tag(engine::Camera::kMainCameraTag);
  cam->transform().position(engine::Vector3(0, 0.5f, -4));
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->clearColor(engine::Color::black());

  auto green = std::make_shared<engine::Material>("Unlit");
  green->color(engine::Color::green());
  scene().CreateObject("wall")->AddComponent<engine::MeshRenderer>("wall", green);

  engine::WorldRenderer renderer;
  ASSERT_TRUE(renderer.Init());
  engine::RenderStats stats;
  renderer.Render(kSize, kSize, stats);
  glFinish();

  EXPECT_EQ(stats.drawCalls, 1);
  EXPECT_EQ(stats.triangles, 12);
  const std::vector<uint8_t> centre = gl.Pixel(kSize / 2, kSize / 2);
  EXPECT_LT(centre[0], 20);
  EXPECT_GT(centre[1], 230);
  EXPECT_LT(centre[2], 20);
  // A corner shows the camera's clear colour: the unit wall covers only the middle.
  const std::vector<uint8_t> corner = gl.Pixel(1, 1);
  EXPECT_LT(corner[1], 20);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  renderer.Shutdown();
}

TEST_F(WorldRenderer, WithoutAContextInitFailsAndRenderDrawsNothing) {
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  engine::WorldRenderer renderer;
  if (SDL_GL_GetCurrentContext() == nullptr) {
    EXPECT_FALSE(renderer.Init());
    EXPECT_TRUE(log.Contains("no current OpenGL context"));
  }
  engine::RenderStats stats;
  renderer.Render(kSize, kSize, stats);
  EXPECT_EQ(stats.drawCalls, 0);
}

}  // namespace

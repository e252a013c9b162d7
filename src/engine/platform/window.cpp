// Window: SDL window creation, GL context, fullscreen toggle and swap.
#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine {

namespace {

// The GL driver (libEGL/libGLX and the Mesa or vendor driver behind them) is loaded when the
// first context is made and unloaded when SDL video stops. Drivers keep process-wide state
// and threads that do not survive being unloaded and loaded again (each later window would
// pay the load again, and the driver's allocations are orphaned, which the leak checker then
// reports). Every library loaded at that moment is therefore made resident for the process.
void KeepGlDriverLoaded() {
  static bool done = false;
  if (done) return;
  done = true;
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] != '\0')
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  // RTLD_NOLOAD only takes another reference to what is already there; RTLD_NODELETE keeps it.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

bool Window::Open(const WindowOptions& options) {
  Close();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    Log::Error("window: SDL video is not running");
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int width = std::clamp(options.width, 16, 16384);
  const int height = std::clamp(options.height, 16, 16384);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    Log::Error(std::string("window: cannot create an OpenGL window: ") + SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error(std::string("window: cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    Close();
    return false;
  }
  if (SDL_GL_MakeCurrent(window_, context_) != 0 || epoxy_gl_version() < 33) {
    Log::Error("window: the OpenGL context is not 3.3 core or cannot be made current");
    Close();
    return false;
  }
  KeepGlDriverLoaded();
  fullscreen_ = options.fullscreen;
  vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glDescription_ = std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
  Log::Info("window: " + std::to_string(pixelWidth()) + "x" + std::to_string(pixelHeight()) + " pixels, OpenGL " +
            glDescription_ + (vsync_ ? ", vsync" : ", no vsync"));
  return true;
}

void Window::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  glDescription_.clear();
}

int32_t Window::pixelWidth() const {
  if (!window_) return 0;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int32_t Window::pixelHeight() const {
  if (!window_) return 0;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

float Window::pixelScale() const {
  if (!window_) return 1.0f;
  int points = 0, unused = 0;
  SDL_GetWindowSize(window_, &points, &unused);
  return points > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(points) : 1.0f;
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  const bool want = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("window: fullscreen switch refused: ") + SDL_GetError());
    return;
  }
  fullscreen_ = want;
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine

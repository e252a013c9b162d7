// Window: the game's SDL window with its OpenGL 3.3 core context. Portrait 540x960 points by
// default, resizable, high-DPI aware (sizes the renderer needs are the drawable's pixels),
// fullscreen on request, vsync where the driver has it. Windowed runs only.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Skyhull";
  int32_t width = 540;   // points; the drawable may hold more pixels on a high-DPI screen
  int32_t height = 960;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;   // for tests: a window nobody sees still renders
};

class Window {
 public:
  Window() = default;
  ~Window() { Close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window and makes its GL 3.3 core context current. SDL video must be running.
  // False (one Log::Error naming what failed) when no window or no such context can be made;
  // nothing is left open then.
  bool Open(const WindowOptions& options);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // The drawable's size in pixels (what glViewport and the engine's screen size want).
  int32_t pixelWidth() const;
  int32_t pixelHeight() const;
  // Pixels per window point; 1 on an ordinary screen.
  float pixelScale() const;

  // Desktop fullscreen and back (F11).
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // True when SDL accepted a swap interval of 1: the swap itself paces the frames.
  bool vsync() const { return vsync_; }

  void Swap();
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  // "4.5 (Core Profile) Mesa ... | llvmpipe ..." for the log and reports.
  const std::string& glDescription() const { return glDescription_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
  std::string glDescription_;
};

}  // namespace engine

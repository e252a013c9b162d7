// UIRenderer: draws the UI draw list over the world. Items come back to front already; runs of
// items that share a texture, a view, a clip rectangle and the grey-out effect go out as one
// draw call. Overlay canvases draw in window pixels, camera and world canvases through their
// camera. Textures are uploaded on first use and again whenever the batch's revision moves
// (a glyph atlas that grew). Needs a current OpenGL 3.3 core context.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_stats.h"

namespace engine {

struct UIDrawItem;
class Texture2D;

class UIRenderer {
 public:
  UIRenderer();
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // Compiles the shader; false (one logged error) when that fails, and Render then draws nothing.
  bool Init();
  // Draws BuildUIDrawList() of the current engine.
  void Render(int widthPx, int heightPx, RenderStats& stats);
  // Draws `items` as given, into a viewport of widthPx x heightPx pixels from the bottom-left.
  // Leaves blending and the scissor test off and no program or vertex array bound.
  void Render(const std::vector<UIDrawItem>& items, int widthPx, int heightPx, RenderStats& stats);
  // Frees the GL objects; the context must still be current (the destructor calls it too).
  void Shutdown();

  // Textures currently held on the GPU (for tests: a dropped texture is let go next frame).
  size_t cachedTextures() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine

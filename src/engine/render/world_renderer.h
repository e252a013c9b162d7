// WorldRenderer: draws the 3-D world of the current engine (meshes, trails, particles, name
// labels, sprite markers) through Camera::main(), instanced so that the number of draw calls
// stays the same whatever the size of the fleets. Windowed runs only: it needs a current
// OpenGL 3.3 core context; headless runs never make one.
#pragma once

#include <memory>

#include "engine/core/matrix4x4.h"
#include "engine/core/vector.h"
#include "engine/render/light.h"
#include "engine/render/render_stats.h"

namespace engine {

class WorldRenderer {
 public:
  WorldRenderer();
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Compiles the shaders and uploads the mesh library into the current GL context. False
  // (with one logged error) when that fails; Render then draws nothing.
  bool Init();
  // Draws the scene of Engine::Get() through Camera::main() into a viewport of
  // widthPx x heightPx pixels from the bottom-left corner: clears depth (and colour to the
  // camera's clear colour when its clear flags say so), then opaque meshes, shadows, trails,
  // particles, labels and markers. Adds its draw calls and triangles to `stats`. Without a
  // main camera or an engine it only clears. Draws into whatever framebuffer is bound, and
  // leaves depth test and blending off and no program, array or texture bound, so the UI
  // pass starts from a known state. The camera's aspect comes from the engine's screen
  // size, which the window keeps equal to the drawable size.
  void Render(int widthPx, int heightPx, RenderStats& stats);
  // Meshes on the UI layer, seen through every other camera that renders that layer (the UI
  // camera), drawn after the UI pass over what it drew with a fresh depth buffer: a 3-D model
  // placed on a screen (the defeat panel's ship). Draws nothing when there are none.
  void RenderOverlay(int widthPx, int heightPx, RenderStats& stats);
  // Releases the GL objects while the context is still current (the destructor does it too
  // when the caller forgot; it must then still be current).
  void Shutdown();

  // The sun the lit materials are shaded by.
  const DirectionalLight& light() const { return light_; }
  void light(const DirectionalLight& value) { light_ = value; }

 private:
  void DrawMeshBatches(const Matrix4x4& viewProj, Vector3 eye, RenderStats& stats);

  struct State;
  std::unique_ptr<State> state_;
  DirectionalLight light_;
};

}  // namespace engine

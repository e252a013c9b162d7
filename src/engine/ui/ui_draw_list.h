// The UI draw list: every visible graphic of every canvas, back to front, with its geometry in
// world space and final colours, for the renderer to draw as is. For an overlay canvas (and a
// camera canvas that has no camera) world space is screen pixels; otherwise the item's camera
// is the one to draw it with.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Camera;
class Graphic;

struct UIDrawItem {
  Ref<Graphic> graphic;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> camera;
  Vector3 worldCorners[4];   // the rectangle: bottom-left, top-left, top-right, bottom-right
  Vector2 screenCorners[4];
  Color color;               // the graphic's colour and tint, alpha times the canvas groups'
  float alpha = 1.0f;        // the canvas groups' alpha alone
  bool grayscale = false;
  bool clipped = false;
  Rect clipRect;             // screen pixels: draw only inside it (a scissor)
  int32_t sortingOrder = 0;
  std::vector<UIMeshBatch> batches;  // world space; vertex colours include every alpha
};

// Graphics with nothing to draw (no geometry, or fully transparent) are left out.
std::vector<UIDrawItem> BuildUIDrawList();

}  // namespace engine

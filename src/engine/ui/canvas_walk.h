// CanvasWalk: one pass over every enabled canvas that lists its graphics in draw order (back
// to front) with what the tree above each one decides: world and screen corners, the alpha of
// the canvas groups, whether rays may hit it, the clip region, greyscale. The draw list and
// the event system's raycast both read this list, so what is hit is what is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/core/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;
class SceneObject;

// Pointers are valid for the length of the call that made the list.
struct GraphicEntry {
  Graphic* graphic = nullptr;
  RectTransform* rectTransform = nullptr;
  Canvas* rootCanvas = nullptr;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Camera* camera = nullptr;  // null: world space is screen pixels
  Matrix4x4 localToWorld;
  Vector3 worldCorners[4];   // bottom-left, top-left, top-right, bottom-right
  Vector2 screenCorners[4];
  bool inFrontOfCamera = true;
  float alpha = 1.0f;        // canvas groups multiplied
  bool blocksRaycasts = true;
  bool raycastable = false;  // a graphic raycaster covers its canvas
  bool grayscale = false;
  bool clipped = false;
  Rect clipRect;             // screen pixels, when clipped
  int32_t sortingOrder = 0;
  float pixelsPerUnit = 1.0f;
};

class CanvasWalk {
 public:
  static std::vector<GraphicEntry> Collect();

 private:
  struct State;
  struct Group;
  struct Walker;
};

// Screen position of a world point as seen by `camera` (as is, when null). `inFront` turns
// false for a point behind the camera.
Vector2 ProjectToScreen(const Camera* camera, Vector3 world, bool& inFront);

}  // namespace engine

// PointerEventData: what the event system knows about the pointer, handed to every handler:
// where it is, how it moved this frame, where and on what the press began, what it hovers and
// drags. RaycastResult: one graphic under a screen point.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/vector.h"

namespace engine {

class Camera;
class Graphic;

struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Camera> camera;      // the canvas's event camera; null for an overlay
  Vector2 screenPosition;
  Vector3 worldPosition;   // the point on the graphic's plane
  int32_t sortingOrder = 0;
  int32_t depth = 0;       // position in draw order, higher is in front

  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  Vector2 position;       // pixels from the bottom-left
  Vector2 delta;          // movement since the last frame
  Vector2 pressPosition;  // where the current press began

  Ref<SceneObject> pointerEnter;     // the innermost object the pointer is over
  Ref<SceneObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<SceneObject> rawPointerPress;  // what the press hit, handler or not
  Ref<SceneObject> lastPress;        // the press object of the previous press
  Ref<SceneObject> pointerDrag;      // the object that takes the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The objects the pointer is inside: entered and not yet exited.
  std::vector<Ref<SceneObject>> hovered;

  bool eligibleForClick = false;
  bool dragging = false;
  // Scroll views turn it off to follow the finger from the first pixel.
  bool useDragThreshold = true;
  int32_t clickCount = 0;
  double clickTime = 0;

  // The camera of what is under the pointer now, and of what the press hit.
  Camera* enterEventCamera() const { return pointerCurrentRaycast.camera.Get(); }
  Camera* pressEventCamera() const { return pointerPressRaycast.camera.Get(); }

  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }

 private:
  bool used_ = false;
};

}  // namespace engine

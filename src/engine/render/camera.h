// Camera: a view of the scene from its object's transform, perspective or orthographic, drawn
// into a rectangle of the screen. It also answers the conversions between world, viewport
// (0..1) and screen (pixels from the bottom-left corner) that input and UI need, headless too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/ray.h"
#include "engine/core/vector.h"

namespace engine {

// A rectangle of the screen as fractions of its width and height, from the bottom-left corner.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

// What a camera does to its rectangle before drawing: later cameras (by depth) usually keep
// the colour of earlier ones and clear only depth, or nothing.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  // The tag that makes a camera the one main() answers.
  static constexpr const char* kMainCameraTag = "MainCamera";

  // Vertical field of view in degrees, clamped to [0.01, 179].
  float fieldOfView() const { return fieldOfView_; }
  void fieldOfView(float degrees);
  bool orthographic() const { return orthographic_; }
  void orthographic(bool value) { orthographic_ = value; }
  // Half the vertical extent of an orthographic view in world units; kept above zero.
  float orthographicSize() const { return orthographicSize_; }
  void orthographicSize(float halfHeight);
  // Distances along forward. The projection keeps a perspective near plane above zero and the
  // far plane beyond the near one whatever was set, so the matrix is always invertible.
  float nearClipPlane() const { return nearClipPlane_; }
  void nearClipPlane(float distance);
  float farClipPlane() const { return farClipPlane_; }
  void farClipPlane(float distance);

  // Cameras draw in increasing depth; the later one draws over the earlier.
  float depth() const { return depth_; }
  void depth(float value);
  // One bit per object layer (0..31); all set by default.
  int32_t cullingMask() const { return cullingMask_; }
  void cullingMask(int32_t mask) { cullingMask_ = mask; }
  // Whether objects on `layer` are drawn by this camera; false for a layer outside 0..31.
  bool RendersLayer(int32_t layer) const;
  Color clearColor() const { return clearColor_; }
  void clearColor(Color c) { clearColor_ = c; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void clearFlags(CameraClearFlags flags) { clearFlags_ = flags; }

  // A world-space offset the world renderer adds to the eye when it draws (a screen shake):
  // the camera's transform, its conversions and culling are left as they are.
  Vector3 shakeOffset() const { return shakeOffset_; }
  void shakeOffset(Vector3 offset) { shakeOffset_ = offset; }

  // The normalised rectangle, clipped to the screen when set.
  ViewportRect viewportRect() const { return viewportRect_; }
  void viewportRect(ViewportRect rect);
  // The rectangle in pixels of the engine's current screen size.
  int32_t pixelWidth() const;
  int32_t pixelHeight() const;
  // Width over height of the rectangle in pixels; 1 for a rectangle collapsed to nothing.
  float aspect() const;

  Matrix4x4 projectionMatrix() const;
  // World to camera space (x right, y up, z forward), from the transform's world position and
  // rotation; scale is ignored so a scaled parent never distorts the view.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;

  // The z of a screen or viewport point is the distance in front of the camera along its
  // forward, in world units; a point behind the camera reads a negative z, and its x, y are
  // mirrored through the centre as any projection mirrors them. A point in the camera's own
  // plane reads a large finite position, never a division by zero.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point, direction normalised (forward when orthographic).
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ViewportPointToRay(Vector2 viewport) const;

  // The first enabled camera tagged kMainCameraTag on an active object, in creation order;
  // null when there is none (or no engine runs). Answered from the engine's registry of
  // enabled cameras, never a scene walk.
  static Camera* main();
  // Every enabled camera on an active object, by increasing depth (creation order among equals).
  static std::vector<Camera*> allCameras();

  // Final so that the registry cannot be skipped by a subclass forgetting to call up.
  void OnEnable() final;
  void OnDisable() final;

 private:
  // Half the width and height of the view at `distance` in front of the camera.
  Vector2 HalfExtentAt(float distance) const;
  // The rectangle in pixels as floats, so that conversions do not round.
  void PixelRect(float& x, float& y, float& width, float& height) const;

  float fieldOfView_ = 60.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  float depth_ = 0.0f;
  int32_t cullingMask_ = -1;
  Color clearColor_{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  ViewportRect viewportRect_;
  Vector3 shakeOffset_;
};

}  // namespace engine

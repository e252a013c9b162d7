// Camera projections and the world / viewport / screen conversions, all from the transform's
// world pose and the engine's screen size, so they work the same with or without a window.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/enabled_registry.h"
#include "engine/core/engine.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
constexpr float kMinFieldOfView = 0.01f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinOrthographicSize = 1e-4f;
// A perspective near plane at zero would put the whole depth range into one value.
constexpr float kMinNearPlane = 0.01f;
constexpr float kMinClipRange = 0.01f;
// Depths closer to the camera plane than this are projected as if they were this far, so a
// point beside the camera lands far off screen instead of dividing by zero.
constexpr float kMinProjectedDepth = 1e-6f;

bool Finite(float v) { return std::isfinite(v); }

float EffectiveNear(bool orthographic, float nearPlane) {
  return orthographic ? nearPlane : std::max(nearPlane, kMinNearPlane);
}
float EffectiveFar(float nearPlane, float farPlane) { return std::max(farPlane, nearPlane + kMinClipRange); }
}  // namespace

void Camera::fieldOfView(float degrees) {
  if (!Finite(degrees)) {
    Log::Warning("camera \"" + name() + "\": field of view must be a finite number of degrees");
    return;
  }
  fieldOfView_ = Mathf::Clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::orthographicSize(float halfHeight) {
  if (!Finite(halfHeight)) {
    Log::Warning("camera \"" + name() + "\": orthographic size must be a finite number");
    return;
  }
  orthographicSize_ = std::max(halfHeight, kMinOrthographicSize);
}

void Camera::nearClipPlane(float distance) {
  if (!Finite(distance)) {
    Log::Warning("camera \"" + name() + "\": near clip plane must be a finite distance");
    return;
  }
  nearClipPlane_ = distance;
}

void Camera::farClipPlane(float distance) {
  if (!Finite(distance)) {
    Log::Warning("camera \"" + name() + "\": far clip plane must be a finite distance");
    return;
  }
  farClipPlane_ = distance;
}

void Camera::depth(float value) {
  // A NaN would break the ordering allCameras sorts by.
  if (!Finite(value)) {
    Log::Warning("camera \"" + name() + "\": depth must be a finite number");
    return;
  }
  depth_ = value;
}

bool Camera::RendersLayer(int32_t layer) const {
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(cullingMask_) >> layer) & 1u;
}

void Camera::viewportRect(ViewportRect rect) {
  if (!Finite(rect.x) || !Finite(rect.y) || !Finite(rect.width) || !Finite(rect.height)) {
    Log::Warning("camera \"" + name() + "\": viewport rect must be finite");
    return;
  }
  // Clip to the screen: the part outside it can never be drawn or pointed at.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  viewportRect_ = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Camera::PixelRect(float& x, float& y, float& width, float& height) const {
  const Engine& e = Engine::Get();
  auto w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  x = viewportRect_.x * w;
  y = viewportRect_.y * h;
  width = viewportRect_.width * w;
  height = viewportRect_.height * h;
}

int32_t Camera::pixelWidth() const {
  float x, y, w, h;
  PixelRect(x, y, w, h);
  return static_cast<int32_t>(std::lround(w));
}

int32_t Camera::pixelHeight() const {
  float x, y, w, h;
  PixelRect(x, y, w, h);
  return static_cast<int32_t>(std::lround(h));
}

float Camera::aspect() const {
  float x, y, w, h;
  PixelRect(x, y, w, h);
  return w > 0.0f && h > 0.0f ? w / h : 1.0f;
}

Vector2 Camera::HalfExtentAt(float distance) const {
  float halfHeight =
      orthographic_ ? orthographicSize_ : distance * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Matrix4x4 Camera::projectionMatrix() const {
  float n = EffectiveNear(orthographic_, nearClipPlane_);
  float f = EffectiveFar(n, farClipPlane_);
  if (!orthographic_) return Matrix4x4::Perspective(fieldOfView_, aspect(), n, f);
  Vector2 half = HalfExtentAt(1.0f);
  return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) * Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  Vector3 c = Quaternion::Inverse(t.rotation()) * (world - t.position());
  float ahead = c.z;
  if (std::fabs(ahead) < kMinProjectedDepth) ahead = std::copysign(kMinProjectedDepth, ahead);
  // A negative distance gives a negative extent, which mirrors a point behind the camera
  // exactly as the projective divide would.
  Vector2 half = HalfExtentAt(ahead);
  return {0.5f + 0.5f * c.x / half.x, 0.5f + 0.5f * c.y / half.y, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector2 half = HalfExtentAt(viewport.z);
  Vector3 c((viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * c;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  float x, y, w, h;
  PixelRect(x, y, w, h);
  // A collapsed rectangle has no inside; its centre is the only answer that stays finite.
  return {w > 0.0f ? (screen.x - x) / w : 0.5f, h > 0.0f ? (screen.y - y) / h : 0.5f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  float x, y, w, h;
  PixelRect(x, y, w, h);
  return {x + viewport.x * w, y + viewport.y * h, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  float n = EffectiveNear(orthographic_, nearClipPlane_);
  Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, n});
  if (orthographic_) return Ray(origin, transform().forward());
  return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 v = ScreenToViewportPoint(Vector3(screen));
  return ViewportPointToRay({v.x, v.y});
}

void Camera::OnEnable() { EnabledRegistry<Camera>::Add(this); }

void Camera::OnDisable() { EnabledRegistry<Camera>::Remove(this); }

Camera* Camera::main() {
  // The tag is read at each call (it may change while the camera is enabled); the registry
  // holds a handful of cameras, so this never depends on the size of the scene.
  return EnabledRegistry<Camera>::First([](const Camera& c) { return c.gameObject().tag() == kMainCameraTag; });
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = EnabledRegistry<Camera>::Enabled();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return out;
}

}  // namespace engine

// GTransform projections.
#include "framework/common/g_transform.h"

#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"

namespace OrvBasic::Common {

namespace {
bool HasCamera(const engine::Camera* cam, const char* what) {
  if (cam) return true;
  engine::Log::Warning(std::string("GTransform::") + what + ": no camera");
  return false;
}
}  // namespace

engine::Vector3 GTransform::World2ScreenPos(engine::Vector3 pos, const engine::Camera* cam) {
  return HasCamera(cam, "World2ScreenPos") ? cam->WorldToScreenPoint(pos) : pos;
}

engine::Vector3 GTransform::Screen2WorldPos(engine::Vector3 pos, const engine::Camera* cam) {
  return HasCamera(cam, "Screen2WorldPos") ? cam->ScreenToWorldPoint(pos) : pos;
}

float GTransform::World2ScreenScale(engine::Vector3 pos, const engine::Camera* cam) {
  if (!HasCamera(cam, "World2ScreenScale")) return 0;
  engine::Vector3 a = cam->WorldToScreenPoint(pos);
  engine::Vector3 b = cam->WorldToScreenPoint(pos + cam->transform().right());
  // Only the screen plane counts: z is the depth, which a sideways step does not change.
  return engine::Vector2::Distance(engine::Vector2(a.x, a.y), engine::Vector2(b.x, b.y));
}

float GTransform::Screen2WorldScale(engine::Vector3 pos, const engine::Camera* cam) {
  if (!HasCamera(cam, "Screen2WorldScale")) return 0;
  float scale = World2ScreenScale(Screen2WorldPos(pos, cam), cam);
  // A point at the camera's own plane, or a collapsed view, maps a world unit to no pixels.
  if (!(scale > 1e-6f)) {
    engine::Log::Warning("GTransform::Screen2WorldScale: a world unit covers no pixels at " + pos.ToString());
    return 0;
  }
  return 1.0f / scale;
}

}  // namespace OrvBasic::Common

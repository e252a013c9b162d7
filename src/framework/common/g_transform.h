// GTransform: projections between world and screen through a camera, and the pixels one
// world unit covers at a point (the flying coins and HUD followers size themselves by it).
#pragma once

#include "engine/core/vector.h"

namespace engine {
class Camera;
}

namespace OrvBasic::Common {

class GTransform {
 public:
  // The camera's world-to-screen and screen-to-world projections. Without a camera the
  // point comes back unchanged, with a warning.
  static engine::Vector3 World2ScreenPos(engine::Vector3 pos, const engine::Camera* cam);
  static engine::Vector3 Screen2WorldPos(engine::Vector3 pos, const engine::Camera* cam);
  // Pixels between the projections of `pos` and of `pos` + the camera's right vector.
  static float World2ScreenScale(engine::Vector3 pos, const engine::Camera* cam);
  // World units per pixel at the screen point `pos`: 1 / World2ScreenScale at its world point;
  // 0, with a warning, where a world unit covers no pixels.
  static float Screen2WorldScale(engine::Vector3 pos, const engine::Camera* cam);
};

}  // namespace OrvBasic::Common

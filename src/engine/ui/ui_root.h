// The UI root every screen lives under: a "Canvas" object (rect transform, canvas, canvas
// scaler for a portrait reference resolution, graphic raycaster) with a full-size "Main" child,
// on the UI layer, and an "EventSystem" object when the scene has none.
#pragma once

#include <cstdint>

#include "engine/core/vector.h"
#include "engine/ui/canvas.h"

namespace engine {

class Camera;
class Scene;
class SceneObject;

struct UIRootOptions {
  // Through this camera (ScreenSpaceCamera) when set, else an overlay.
  Camera* camera = nullptr;
  float planeDistance = 100.0f;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;
};

struct UIRoot {
  SceneObject* canvas = nullptr;
  SceneObject* main = nullptr;
  SceneObject* eventSystem = nullptr;
};

// The render layer of UI objects.
inline constexpr int32_t kUILayer = 5;

UIRoot CreateUIRoot(Scene& scene, const UIRootOptions& options = {});

}  // namespace engine

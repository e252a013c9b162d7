// Canvas: the root of a UI tree, and a sorting boundary inside one. A root canvas in screen
// space sizes and places its rect transform from the screen (and its camera), so that one
// canvas unit is `scaleFactor` pixels. A nested canvas with overrideSorting draws as its own
// layer, ordered by sortingOrder; one without it draws with its parent in sibling order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

enum class RenderMode {
  ScreenSpaceOverlay,  // drawn over everything, in pixels
  ScreenSpaceCamera,   // a plane at planeDistance in front of worldCamera, filling its view
  WorldSpace,          // a rectangle in the scene, placed like any object
};

class Canvas : public Component {
 public:
  Canvas() = default;
  Canvas(const Canvas& o);

  RenderMode renderMode() const { return renderMode_; }
  void renderMode(RenderMode mode);
  // The camera of a ScreenSpaceCamera canvas (without one it acts as an overlay), and the one
  // a WorldSpace canvas is pointed at through (the main camera when unset).
  Camera* worldCamera() const { return worldCamera_.Get(); }
  void worldCamera(Camera* camera);
  float planeDistance() const { return planeDistance_; }
  void planeDistance(float distance);

  bool overrideSorting() const { return overrideSorting_; }
  void overrideSorting(bool value) { overrideSorting_ = value; }
  int32_t sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int32_t value) { sortingOrder_ = value; }

  // Pixels per canvas unit. A nested canvas reads its root's; a canvas scaler sets it.
  float scaleFactor() const;
  void scaleFactor(float value);

  // No enabled canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The canvas whose sorting this one's graphics follow: itself when it is a root or overrides.
  const Canvas* sortingCanvas() const;
  // The mode as it acts: a ScreenSpaceCamera canvas without a camera acts as an overlay.
  RenderMode effectiveRenderMode() const;
  // The camera pointer positions go through for this canvas's graphics; null for an overlay.
  Camera* eventCamera() const;
  RectTransform* rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Every enabled canvas on an active object, in the order they were enabled.
  static std::vector<Canvas*> allCanvases();
  // Brings every root canvas up to date with the screen size and its camera now.
  static void ForceUpdateCanvases();

 private:
  friend class RectTransform;
  friend class CanvasScaler;

  // Sizes and places a root screen-space canvas; a no-op when nothing it depends on changed.
  void RefreshRoot();
  void BindScaler(CanvasScaler* scaler);

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  bool overrideSorting_ = false;
  int32_t sortingOrder_ = 0;
  float scaleFactor_ = 1.0f;
  Ref<CanvasScaler> scaler_;
  bool refreshing_ = false;
  // What the last refresh was computed from; equal inputs skip the work.
  struct RefreshInputs {
    RenderMode mode = RenderMode::WorldSpace;
    int32_t screenWidth = 0, screenHeight = 0;
    float scaleFactor = 0;
    float scalerKey[6] = {};
    Vector3 cameraPosition;
    float cameraRotation[4] = {};
    float cameraView[5] = {};
    Vector3 rootLocal;
    ObjectId camera;
    float planeDistance = 0;
    bool operator==(const RefreshInputs&) const;
  };
  RefreshInputs lastInputs_;
};

}  // namespace engine

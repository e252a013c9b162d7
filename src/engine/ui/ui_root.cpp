// Building the UI root.
#include "engine/ui/ui_root.h"

#include "engine/core/scene.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Builds the canvas object with its components, hangs Main under its transform, then reuses or
// creates an event system. The canvas comes first because Main needs its transform as parent. The
// returned struct points to the three objects.
UIRoot CreateUIRoot(Scene& scene, const UIRootOptions& options) {
  UIRoot root;
  root.canvas = scene.CreateObject<RectTransform>("Canvas");
  root.canvas->layer(kUILayer);
  auto* canvas = root.canvas->AddComponent<Canvas>();
  auto* scaler = root.canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution(options.referenceResolution);
  scaler->matchWidthOrHeight(options.matchWidthOrHeight);
  root.canvas->AddComponent<GraphicRaycaster>();
  canvas->planeDistance(options.planeDistance);
  if (options.camera) {
    canvas->worldCamera(options.camera);
    canvas->renderMode(RenderMode::ScreenSpaceCamera);
  }

  root.main = scene.CreateObject<RectTransform>("Main", &root.canvas->transform());
  root.main->layer(kUILayer);
  // The cast relies on Main having been created with a RectTransform above.
  auto& main = static_cast<RectTransform&>(root.main->transform());
  // Anchors on opposite corners with a zero size delta make Main follow the canvas rectangle when
  // it is resized.
  main.anchorMin({0, 0});
  main.anchorMax({1, 1});
  main.sizeDelta({0, 0});
  main.anchoredPosition({0, 0});

  if (EventSystem* es = EventSystem::current()) {
    root.eventSystem = &es->gameObject();
  } else {
    root.eventSystem = scene.CreateObject("EventSystem");
    root.eventSystem->AddComponent<EventSystem>();
  }
  return root;
}

}  // namespace engine

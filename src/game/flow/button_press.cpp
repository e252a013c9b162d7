// Finding a named button in the UI tree and clicking it through the event system.
#include "game/flow/button_press.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_pointer.h"

namespace {

// The first enabled button on an object of `name`, depth first through the active objects
// (the order GetComponentsInChildren lists them in); the name is read before any component.
engine::Button* FindNamedButton(const engine::SceneObject& object, const std::string& name) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name() == name)
    for (const auto& c : object.components())
      if (auto* button = dynamic_cast<engine::Button*>(c.get()); button && !c->destroying() && button->enabled())
        return button;
  for (size_t i = 0; i < object.childCount(); ++i)
    if (engine::Button* button = FindNamedButton(*object.child(i), name)) return button;
  return nullptr;
}

}  // namespace

engine::Button* FindButton(engine::Engine& engine, const std::string& name) {
  engine::SceneObject* canvas = engine.scene().Find("Canvas");
  return canvas != nullptr ? FindNamedButton(*canvas, name) : nullptr;
}

std::optional<engine::Vector2> ScreenCentre(const engine::RectTransform& rect) {
  engine::Canvas* canvas = rect.gameObject().GetComponentInParent<engine::Canvas>();
  if (canvas == nullptr) return std::nullopt;
  engine::Canvas* root = canvas->rootCanvas();
  if (root == nullptr) root = canvas;
  engine::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  const engine::Camera* camera =
      root->renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : root->worldCamera();
  if (camera == nullptr) return engine::Vector2(centre.x, centre.y);
  const engine::Vector3 screen = camera->WorldToScreenPoint(centre);
  if (screen.z <= 0.0f) return std::nullopt;
  return engine::Vector2(screen.x, screen.y);
}

namespace {

// Whether `hit` is `target` or lies under it: a click on a button's label reaches the button.
bool IsSelfOrChild(const engine::SceneObject* hit, const engine::SceneObject* target) {
  for (const engine::SceneObject* o = hit; o != nullptr; o = o->parent()) {
    if (o == target) return true;
  }
  return false;
}

}  // namespace

bool PressButton(engine::Engine& engine, engine::ScriptedPointer& pointer, const std::string& name) {
  engine::Button* button = FindButton(engine, name);
  if (button == nullptr || !button->IsInteractable()) return false;
  auto* rect = dynamic_cast<engine::RectTransform*>(&button->gameObject().transform());
  if (rect == nullptr) return false;
  const std::optional<engine::Vector2> centre = ScreenCentre(*rect);
  if (!centre) return false;
  // Only a press the button would receive counts: a screen fading in over it, or a canvas
  // group that stops blocking rays, keeps the finger from reaching it.
  const std::vector<engine::RaycastResult> hits = engine::EventSystem::RaycastAll(*centre);
  if (hits.empty() || !IsSelfOrChild(hits.front().gameObject.Get(), &button->gameObject())) return false;
  pointer.Click(*centre);
  return true;
}

// EventSystem: turns the pointer into UI events. Each frame, in its Update (so it sees this
// frame's input), it raycasts the pointer against the raycast-target graphics front to back
// and delivers enter/exit, down, up, click and begin drag / drag / end drag to the handlers
// on the hit object or its parents. Mouse and touch are one pointer, with touch semantics:
// the pointer enters on press, moves while held and exits on release.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button;

class EventSystem : public Component {
 public:
  // Movement in pixels from the press position before a drag begins.
  static constexpr int32_t kDefaultDragThreshold = 10;
  // Presses on the same object this close together count up clickCount.
  static constexpr double kMultiClickSeconds = 0.3;

  EventSystem() = default;
  // A copy keeps the settings, not the pointer state.
  EventSystem(const EventSystem& o) : Component(o), dragThreshold_(o.dragThreshold_) {}

  // The enabled event system that processes input (the first enabled one), or null.
  static EventSystem* current();

  int32_t pixelDragThreshold() const { return dragThreshold_; }
  void pixelDragThreshold(int32_t pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

  SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old selection and selects the new one (null: nothing).
  void SetSelectedGameObject(SceneObject* object);

  const PointerEventData& pointer() const { return pointer_; }
  // Whether a raycast target is under the pointer (as of this frame's processing).
  bool IsPointerOverGameObject() const { return pointer_.pointerCurrentRaycast.isValid(); }

  // Every graphic a ray at the screen point hits, front-most first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screen);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Every click a button takes (enabled and interactable), just before its own listeners run:
  // for what all buttons share, such as the press sound.
  UIEvent<Button&>& onButtonClick() { return onButtonClick_; }

 private:
  void Press();
  void Release();
  void ProcessDrag();
  void HandleEnterExit(SceneObject* target);

  PointerEventData pointer_;
  int32_t dragThreshold_ = kDefaultDragThreshold;
  Ref<SceneObject> selected_;
  UIEvent<Button&> onButtonClick_;
};

}  // namespace engine

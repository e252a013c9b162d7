// Selectable: the base of the interactive controls. It tracks the pointer (down, inside) and
// the selection, and shows its state on its target graphic: a colour tint, or a sprite swap on
// an image (normal is the image's own sprite; pressed, highlighted and disabled replace it).
// A control is interactable only when its flag and every canvas group above it allow it.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/sprite.h"

namespace engine {

class Graphic;
class Image;

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
  struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
  };
  struct SpriteState {
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr disabledSprite;
  };

  Selectable() = default;
  // A copy keeps the settings; the pointer state starts afresh.
  Selectable(const Selectable& o);

  bool interactable() const { return interactable_; }
  void interactable(bool value);
  // The flag, the object's activity and the canvas groups above together.
  bool IsInteractable() const;

  // The graphic the state shows on: the one set, else the graphic on this object.
  Graphic* targetGraphic() const;
  void targetGraphic(Graphic* graphic);
  // The target graphic as an image, when it is one.
  Image* image() const;

  Transition transition() const { return transition_; }
  void transition(Transition value);
  const ColorBlock& colors() const { return colors_; }
  void colors(const ColorBlock& value);
  const SpriteState& spriteState() const { return spriteState_; }
  void spriteState(SpriteState value);

  SelectionState currentSelectionState() const;
  bool isPointerDown() const { return pointerDown_; }
  bool isPointerInside() const { return pointerInside_; }
  bool hasSelection() const { return hasSelection_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

  void OnEnable() override;
  void OnDisable() override;
  // Catches what changes without telling (a canvas group above turning interactable off).
  void LateUpdate() override;

 protected:
  // Shows `state` on the target graphic.
  virtual void DoStateTransition(SelectionState state);
  void EvaluateAndTransition();

 private:
  void ClearVisuals();

  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  bool hasSelection_ = false;
  bool shown_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace engine

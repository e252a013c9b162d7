// Selectable state tracking and its colour and sprite transitions.
#include "engine/ui/selectable.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

// Derives one visual state from the interactable flag, the canvas groups and the pointer flags,
// and shows it on a graphic as a tint or an override sprite. Handlers and setters change a field,
// then call EvaluateAndTransition, which calls DoStateTransition only if the state differs from
// shownState_ or shown_ is false. Setters that change how a state looks clear shown_ to force a
// repaint. Those that change the target or the transition run ClearVisuals first, while the old
// values still say what to undo.
Selectable::Selectable(const Selectable& o)
    : Component(o),
      interactable_(o.interactable_),
      transition_(o.transition_),
      colors_(o.colors_),
      spriteState_(o.spriteState_) {
  // A target on the original's own object means "my own graphic": the copy finds its own.
  Graphic* t = o.targetGraphic_.Get();
  // Otherwise the reference stays unset and targetGraphic() looks on the copy's own object. An
  // outside target ends up shared by both controls.
  if (t && &t->gameObject() != &o.gameObject()) targetGraphic_ = o.targetGraphic_;
}

void Selectable::interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  // Forgets the press, so a control turned on again under a held pointer does not come back as
  // Pressed.
  if (!value) pointerDown_ = false;
  EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
  return interactable_ && gameObject().activeInHierarchy() && CanvasGroup::EffectAt(gameObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.Get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Selectable::targetGraphic(Graphic* graphic) {
  // Must precede the assignment, or the old graphic would keep its tint or override sprite.
  ClearVisuals();
  targetGraphic_ = graphic;
  EvaluateAndTransition();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic()); }

void Selectable::transition(Transition value) {
  ClearVisuals();
  transition_ = value;
  EvaluateAndTransition();
}

void Selectable::colors(const ColorBlock& value) {
  colors_ = value;
  // The state itself has not changed, so without this the new colours would wait for the next
  // state change.
  shown_ = false;
  EvaluateAndTransition();
}

void Selectable::spriteState(SpriteState value) {
  spriteState_ = std::move(value);
  shown_ = false;
  EvaluateAndTransition();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the priority. A press dragged off the control stays Pressed, since leaving clears
  // only pointerInside_.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
  pointerDown_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Not guarded by IsInteractable, so a release still counts when a canvas group blocked the
  // control mid-press.
  pointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition();
}

// Kept for hasSelection() alone; currentSelectionState() does not read it, so nothing is
// repainted.
void Selectable::OnSelect() { hasSelection_ = true; }

void Selectable::OnDeselect() { hasSelection_ = false; }

void Selectable::OnEnable() {
  shown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnDisable() {
  pointerDown_ = pointerInside_ = hasSelection_ = false;
  ClearVisuals();
}

void Selectable::LateUpdate() {
  // Only drawn: the pointer and the interactable flag answer from IsInteractable at the time.
  if (!Engine::Get().options().controlStatesShown) return;
  EvaluateAndTransition();
}

void Selectable::EvaluateAndTransition() {
  // Changes made while inactive are only stored; OnEnable clears shown_ and paints the result.
  if (!isActiveAndEnabled()) return;
  SelectionState state = currentSelectionState();
  if (shown_ && state == shownState_) return;
  shown_ = true;
  shownState_ = state;
  DoStateTransition(state);
}

void Selectable::DoStateTransition(SelectionState state) {
  if (transition_ == Transition::ColorTint) {
    Graphic* g = targetGraphic();
    if (!g) return;
    Color c = colors_.normalColor;
    if (state == SelectionState::Highlighted) c = colors_.highlightedColor;
    if (state == SelectionState::Pressed) c = colors_.pressedColor;
    if (state == SelectionState::Disabled) c = colors_.disabledColor;
    g->tint(c * colors_.colorMultiplier);
  } else if (transition_ == Transition::SpriteSwap) {
    Image* img = image();
    if (!img) return;
    // Stays null for Normal, which removes the override and brings back the image's own sprite.
    SpritePtr s;
    if (state == SelectionState::Highlighted) s = spriteState_.highlightedSprite;
    if (state == SelectionState::Pressed) s = spriteState_.pressedSprite;
    if (state == SelectionState::Disabled) s = spriteState_.disabledSprite;
    img->overrideSprite(std::move(s));
  }
}

void Selectable::ClearVisuals() {
  shown_ = false;
  if (transition_ == Transition::ColorTint) {
    if (Graphic* g = targetGraphic()) g->tint(Color::white());
  } else if (transition_ == Transition::SpriteSwap) {
    if (Image* img = image()) img->overrideSprite(nullptr);
  }
}

}  // namespace engine

// Button clicks.
#include "engine/ui/button.h"

#include "engine/ui/event_system.h"

namespace engine {

// Passes a click on to listeners, dropping it while the button is inactive or not interactable.
void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Event-system listeners run before the button's own, which still run without an event system.
  if (EventSystem* events = EventSystem::current()) events->onButtonClick().Invoke(*this);
  onClick_.Invoke();
}

}  // namespace engine

// Button: a selectable that reports a click (the release of a press that began on it, over
// it, with no drag taken in between) to its onClick listeners, while interactable.
#pragma once

#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
 public:
  Button() = default;
  Button(const Button&) = default;

  UIEvent<>& onClick() { return onClick_; }

  void OnPointerClick(PointerEventData& e) override;

 private:
  UIEvent<> onClick_;
};

}  // namespace engine

// PointerRelay: a component that hands every pointer callback its object receives (down, up,
// enter, exit, begin drag, click, drag, end drag) to handlers that any code can subscribe, so
// code that does not own a UI element can still follow the touches on it.
//
//   PointerRelay::Add(panel)->OnDragEvent += PointerRelay::Handler(this, &JoysticksPanel::OnDrag);
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"
#include "framework/event/action.h"

namespace engine {
class SceneObject;
}

class PointerRelay : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerEnterHandler,
                     public engine::PointerExitHandler,
                     public engine::BeginDragHandler,
                     public engine::PointerClickHandler,
                     public engine::DragHandler,
                     public engine::EndDragHandler {
 public:
  using Handler = OrvBasic::Common::Action<engine::PointerEventData&>;

  // Handlers combined and removed like multicast delegates: += appends, -= takes out the last
  // equal one (same object and method), calling runs them in order. A handler whose target
  // object is gone is skipped and dropped.
  class Handlers {
   public:
    Handlers& operator+=(Handler h);
    Handlers& operator-=(const Handler& h);
    explicit operator bool() const { return !handlers_.empty(); }
    size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }
    void Invoke(engine::PointerEventData& e);

   private:
    std::vector<Handler> handlers_;
  };

  PointerRelay() = default;
  // A copy (an instantiated live object) starts without subscribers.
  PointerRelay(const PointerRelay& other) : engine::Component(other) {}

  Handlers OnPointerDownEvent;
  Handlers OnPointerEventUpEvent;
  Handlers OnPointerEnterEvent;
  Handlers OnPointerEventExitEvent;
  Handlers OnBeginDragEvent;
  Handlers OnPointerClickEvent;
  Handlers OnDragEvent;
  Handlers OnEndDragEvent;

  // The relay on `obj`, added when it has none; null for no object.
  static PointerRelay* Add(engine::SceneObject* obj);

  void OnPointerDown(engine::PointerEventData& e) override { OnPointerDownEvent.Invoke(e); }
  void OnPointerUp(engine::PointerEventData& e) override { OnPointerEventUpEvent.Invoke(e); }
  void OnPointerEnter(engine::PointerEventData& e) override { OnPointerEnterEvent.Invoke(e); }
  void OnPointerExit(engine::PointerEventData& e) override { OnPointerEventExitEvent.Invoke(e); }
  void OnBeginDrag(engine::PointerEventData& e) override { OnBeginDragEvent.Invoke(e); }
  void OnPointerClick(engine::PointerEventData& e) override { OnPointerClickEvent.Invoke(e); }
  void OnDrag(engine::PointerEventData& e) override { OnDragEvent.Invoke(e); }
  void OnEndDrag(engine::PointerEventData& e) override { OnEndDragEvent.Invoke(e); }
};

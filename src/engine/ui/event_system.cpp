// Pointer processing: press, release, enter/exit and drags, delivered through ExecuteEvents.
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/enabled_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// The slot that current(), OnEnable and OnDisable share. As a function-local static it is built on
// first use, whatever the order of static initialisation.
Ref<EventSystem>& CurrentRef() {
  static Ref<EventSystem> current;
  return current;
}

// Twice the signed area of the triangle a, b, p: its sign tells the side of the line a-b that p is
// on, and 0 means on the line. For a = (0, 0), b = (2, 0), p = (0, 1) it is 2.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Inside a convex quad of either winding, edges included; a collapsed quad contains nothing.
bool InQuad(const Vector2 q[4], Vector2 p) {
  // The two triangles' sum carries the winding in its sign: the unit square listed bottom-left,
  // top-left, top-right, bottom-right gives -1 + -1 = -2. A point is then outside as soon as one
  // edge gives the opposite sign.
  float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
  if (std::fabs(area) < 1e-9f) return false;
  for (int i = 0; i < 4; ++i) {
    float c = Cross(q[i], q[(i + 1) % 4], p);
    if ((area > 0 && c < 0) || (area < 0 && c > 0)) return false;
  }
  return true;
}

// The nearest object that is at or above both a and b. Null when either is null or they are in
// separate trees.
SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b) {
  for (SceneObject* x = a; x; x = x->parent())
    for (SceneObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
  if (EventSystem* e = CurrentRef().Get(); e && e->isActiveAndEnabled()) return e;
  // The next one from the registry of enabled event systems: never a scene walk, so a frame
  // with no event system at all costs nothing either.
  EventSystem* next = EnabledRegistry<EventSystem>::First([](const EventSystem&) { return true; });
  CurrentRef() = next;
  return next;
}

void EventSystem::OnEnable() {
  EnabledRegistry<EventSystem>::Add(this);
  // A second event system that is enabled later does not displace the one already in the slot.
  if (!CurrentRef()) CurrentRef() = this;
}

void EventSystem::OnDisable() {
  EnabledRegistry<EventSystem>::Remove(this);
  if (CurrentRef().Get() == this) CurrentRef() = nullptr;
  // Whatever was pressed or hovered will not hear about the release.
  pointer_ = PointerEventData{};
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  if (selected_.Get() == object) return;
  // Held by Ref because the code below runs after the selection has changed. selected_ is written
  // before any handler runs, so a handler that reads it or selects again starts from the new
  // state.
  Ref<SceneObject> previous = selected_;
  selected_ = object;
  ExecuteEvents::Execute<DeselectHandler>(previous.Get(), [](DeselectHandler& h) { h.OnDeselect(); });
  // A deselect handler may have selected something else meanwhile; that choice stands.
  if (selected_.Get() == object)
    ExecuteEvents::Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
  std::vector<RaycastResult> hits;
  std::vector<GraphicEntry> entries = CanvasWalk::Collect();
  // The walk lists back to front, so counting down puts the front-most hit first. The decrement
  // inside the test keeps the unsigned index from wrapping, also for an empty list.
  for (size_t i = entries.size(); i-- > 0;) {
    const GraphicEntry& e = entries[i];
    if (!e.graphic->raycastTarget() || !e.raycastable || !e.blocksRaycasts || !e.inFrontOfCamera) continue;
    if (e.clipped && !e.clipRect.Contains(screen)) continue;
    if (!InQuad(e.screenCorners, screen)) continue;
    Vector3 world;
    if (!RectTransform::ScreenPointToWorldPointInRectangle(*e.rectTransform, screen, e.camera, world)) continue;
    // The graphic's own hit test works in its local plane, so the world point is taken back
    // through the inverse matrix and its z is dropped.
    Vector3 local = e.localToWorld.inverse().MultiplyPoint3x4(world);
    if (!e.graphic->IsRaycastLocationValid({local.x, local.y})) continue;
    RaycastResult r;
    r.gameObject = &e.graphic->gameObject();
    r.graphic = e.graphic;
    r.camera = e.camera;
    r.screenPosition = screen;
    r.worldPosition = world;
    r.sortingOrder = e.sortingOrder;
    r.depth = static_cast<int32_t>(i);
    hits.push_back(r);
  }
  return hits;
}

void EventSystem::Update() {
  if (current() != this) return;
  const Input& in = Engine::Get().input();
  bool down = in.pointerDown(), up = in.pointerUp(), held = in.pointerHeld();
  // Any of the three may be the last trace of a press: ProcessDrag clears the first and last when
  // a drag takes over, and a press on an object without handlers leaves just the raw one.
  bool pressActive = pointer_.pointerPress || pointer_.pointerDrag || pointer_.rawPointerPress;
  if (!down && !up && !held && !pressActive) return;

  pointer_.Reset();
  pointer_.position = in.pointerPosition();
  pointer_.delta = in.pointerDelta();
  std::vector<RaycastResult> hits = RaycastAll(pointer_.position);
  pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

  // A press and a release inside one frame: the order follows the state the frame ended in.
  if (down && up && held) {
    Release();
    Press();
  } else {
    // Down and up without held is a quick tap: both branches run, press first, so it can still
    // click within one frame.
    if (down) {
      if (pointer_.pointerPress || pointer_.rawPointerPress) Release();  // a release we never saw
      Press();
    }
    // The second condition ends a press whose release was not reported. pressActive was read
    // before Press() ran, so a press made in this frame is left for the next one to end.
    if (up || (!held && pressActive && !down)) Release();
  }
  if (held) {
    HandleEnterExit(pointer_.pointerCurrentRaycast.gameObject.Get());
    ProcessDrag();
  }
}

void EventSystem::Press() {
  PointerEventData& p = pointer_;
  SceneObject* hit = p.pointerCurrentRaycast.gameObject.Get();
  p.eligibleForClick = true;
  p.delta = Vector2::zero();
  p.dragging = false;
  // Set again at each press, before the handlers run, so a handler of the potential drag can turn
  // the threshold off for this press alone.
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;

  // Pressing anything that cannot be selected clears the selection (ends text editing).
  if (ExecuteEvents::GetEventHandler<SelectHandler>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);
  HandleEnterExit(hit);

  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<PointerDownHandler>(hit, [&](PointerDownHandler& h) {
    h.OnPointerDown(p);
  });
  // With no down handler, the nearest click handler counts as the pressed object; otherwise a
  // component that takes just clicks could not match in Release().
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<PointerClickHandler>(hit);

  double now = Engine::Get().clock().unscaledTime();
  // clickTime still holds the time of the previous press here, and lastPress was stored by
  // Release(). Presses on one object at 1.0, 1.2 and 1.6 s count 1, 2, 1, as the last gap of 0.4 s
  // is too long.
  if (pressed && pressed == p.lastPress.Get() && now - p.clickTime < kMultiClickSeconds) {
    ++p.clickCount;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.pointerPress = pressed;
  p.rawPointerPress = hit;
  // Looked up apart from the pressed object, so a button can hold the press while a parent is the
  // candidate for the drag. An object without an active DragHandler is not considered, even if it
  // takes the begin or end call.
  p.pointerDrag = ExecuteEvents::GetEventHandler<DragHandler>(hit);
  if (SceneObject* drag = p.pointerDrag.Get())
    ExecuteEvents::Execute<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(p);
    });
}

void EventSystem::Release() {
  PointerEventData& p = pointer_;
  SceneObject* hit = p.pointerCurrentRaycast.gameObject.Get();
  ExecuteEvents::Execute<PointerUpHandler>(p.pointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(p); });
  // Compares handlers, not raw hits: pressing a button's label and releasing over its icon both
  // lead to the button and still click.
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<PointerClickHandler>(hit);
  if (p.pointerPress && p.pointerPress.Get() == clickHandler && p.eligibleForClick)
    ExecuteEvents::Execute<PointerClickHandler>(clickHandler, [&](PointerClickHandler& h) { h.OnPointerClick(p); });
  if (p.pointerDrag && p.dragging)
    ExecuteEvents::Execute<EndDragHandler>(p.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(p); });
  // Cleared after the calls above, so up, click and end-drag handlers still see the press as it
  // was. lastPress is what the next Press() compares with to count multiple clicks.
  p.eligibleForClick = false;
  p.lastPress = p.pointerPress;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.dragging = false;
  p.pointerDrag = nullptr;
  // A lifted finger is over nothing.
  HandleEnterExit(nullptr);
}

void EventSystem::ProcessDrag() {
  PointerEventData& p = pointer_;
  SceneObject* drag = p.pointerDrag.Get();
  if (!drag || !p.IsPointerMoving()) return;
  if (!p.dragging) {
    float threshold = static_cast<float>(dragThreshold_);
    // Squared lengths avoid the root. With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
    // and starts the drag.
    bool far = (p.position - p.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (!p.useDragThreshold || far) {
      ExecuteEvents::Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(p); });
      p.dragging = true;
    }
  }
  if (!p.dragging) return;
  // A drag taken by something else (a scroll view around a button) cancels the press.
  if (p.pointerPress && p.pointerPress.Get() != drag) {
    // The pressed object gets its up call now; clearing the press keeps Release() from sending a
    // second one or a click.
    ExecuteEvents::Execute<PointerUpHandler>(p.pointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(p); });
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
  }
  // Read again, since the begin and up handlers above may have destroyed the object.
  if (SceneObject* d = p.pointerDrag.Get())
    ExecuteEvents::Execute<DragHandler>(d, [&](DragHandler& h) { h.OnDrag(p); });
}

void EventSystem::HandleEnterExit(SceneObject* target) {
  PointerEventData& p = pointer_;
  auto exit = [&](SceneObject* o) {
    ExecuteEvents::Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(p); });
  };
  if (!target || !p.pointerEnter) {
    // Moved out first, so handlers cannot change the list being walked. This also runs when the
    // entered object is gone but parents are still listed as hovered: they exit here and are
    // entered afresh below.
    auto hovered = std::move(p.hovered);
    p.hovered.clear();
    for (const Ref<SceneObject>& h : hovered) exit(h.Get());
    if (!target) {
      p.pointerEnter = nullptr;
      return;
    }
  }
  SceneObject* previous = p.pointerEnter.Get();
  if (previous == target) return;
  // Objects above both keep their hover and get no call: moving between two children of a panel
  // exits one child and enters the other, while the panel hears nothing.
  SceneObject* common = FindCommonRoot(previous, target);
  for (SceneObject* o = previous; o && o != common; o = o->parent()) {
    exit(o);
    std::erase_if(p.hovered, [o](const Ref<SceneObject>& h) { return !h || h.Get() == o; });
  }
  p.pointerEnter = target;
  std::vector<SceneObject*> entering;
  for (SceneObject* o = target; o && o != common; o = o->parent()) entering.push_back(o);
  // The chain is fixed as Refs before the first call, because an enter handler may destroy or
  // reparent objects further up.
  std::vector<Ref<SceneObject>> inner;
  for (SceneObject* o : entering) inner.emplace_back(o);
  for (const Ref<SceneObject>& r : inner) {
    if (SceneObject* o = r.Get()) {
      ExecuteEvents::Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(p); });
      // Listed whether or not it has an enter handler, so a component that takes just the exit
      // still gets its call.
      p.hovered.push_back(r);
    }
  }
}

}  // namespace engine

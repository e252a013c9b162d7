// A headless engine with a UI root (overlay canvas, 1080x1920 reference), helpers to build
// rect transforms and images, a scripted pointer, and a recorder of pointer events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_pointer.h"
#include "engine/ui/ui_root.h"
#include "support/engine_fixture.h"

namespace skyhull_test {

inline void ExpectNear2(engine::Vector2 a, engine::Vector2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

// Records every pointer callback its object receives, into a log shared by all recorders.
struct PointerRecord {
  std::string object, event;
  engine::Vector2 position, pressPosition;
};

class PointerRecorder : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerClickHandler,
                        public engine::PointerEnterHandler,
                        public engine::PointerExitHandler {
 public:
  explicit PointerRecorder(std::vector<PointerRecord>* log) : log_(log) {}
  void OnPointerDown(engine::PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(engine::PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(engine::PointerEventData& e) override { Add("click", e); }
  void OnPointerEnter(engine::PointerEventData& e) override { Add("enter", e); }
  void OnPointerExit(engine::PointerEventData& e) override { Add("exit", e); }

 protected:
  void Add(const char* event, const engine::PointerEventData& e) {
    log_->push_back({name(), event, e.position, e.pressPosition});
  }

 private:
  std::vector<PointerRecord>* log_;
};

// A recorder that also takes drags (so drags starting on it or its children go to it).
class DragRecorder : public PointerRecorder,
                     public engine::BeginDragHandler,
                     public engine::DragHandler,
                     public engine::EndDragHandler {
 public:
  using PointerRecorder::PointerRecorder;
  void OnBeginDrag(engine::PointerEventData& e) override { Add("begin", e); }
  void OnDrag(engine::PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(engine::PointerEventData& e) override { Add("end", e); }
};

class UITest : public EngineTest {
 protected:
  void SetUp() override { root = engine::CreateUIRoot(scene()); }

  engine::RectTransform& Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size,
                              engine::Vector2 pivot = {0.5f, 0.5f}) {
    engine::SceneObject* o = scene().CreateObject<engine::RectTransform>(name, parent ? parent : &main());
    auto& rt = static_cast<engine::RectTransform&>(o->transform());
    rt.anchorMin(anchorMin);
    rt.anchorMax(anchorMax);
    rt.pivot(pivot);
    rt.sizeDelta(size);
    rt.anchoredPosition(position);
    return rt;
  }
  // A centred, fixed-size image at a pixel position of the 1080x1920 canvas (its centre).
  engine::Image* Box(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                     engine::Transform* parent = nullptr) {
    engine::RectTransform& rt = Rect(name, parent, {0, 0}, {0, 0}, center, size);
    return rt.gameObject().AddComponent<engine::Image>();
  }
  // A child of Main that fills it, to hold one case's objects.
  engine::SceneObject* Holder(const std::string& name = "holder") {
    return &Rect(name, nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  }
  engine::Transform& main() { return root.main->transform(); }
  std::vector<std::string> Events(const std::string& object = "") const {
    std::vector<std::string> out;
    for (const auto& r : log)
      if (object.empty() || r.object == object) out.push_back(object.empty() ? r.object + ":" + r.event : r.event);
    return out;
  }

  engine::UIRoot root;
  engine::ScriptedPointer pointer{engine};
  std::vector<PointerRecord> log;
};

}  // namespace skyhull_test

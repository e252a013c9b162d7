// A headless engine with the UI root (overlay canvas, 1080x1920 reference on a 1080x1920
// screen, so one canvas unit is one pixel), a scripted pointer and small builders.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_pointer.h"
#include "engine/ui/ui_root.h"
#include "support/engine_fixture.h"

namespace skyhull_test {

inline void ExpectNear2(engine::Vector2 a, engine::Vector2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

class UIFrameworkTest : public EngineTest {
 protected:
  void SetUp() override { root = engine::CreateUIRoot(scene()); }

  engine::RectTransform& Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size,
                              engine::Vector2 pivot = {0.5f, 0.5f}) {
    engine::SceneObject* o = scene().CreateObject<engine::RectTransform>(name, parent ? parent : &main());
    o->layer(engine::kUILayer);
    auto& rt = static_cast<engine::RectTransform&>(o->transform());
    rt.anchorMin(anchorMin);
    rt.anchorMax(anchorMax);
    rt.pivot(pivot);
    rt.sizeDelta(size);
    rt.anchoredPosition(position);
    return rt;
  }
  // A rect that fills its parent.
  engine::RectTransform& Fill(const std::string& name, engine::Transform* parent = nullptr) {
    return Rect(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  }
  engine::Transform& main() { return root.main->transform(); }

  // Steps frames until `done` holds, at most `maxFrames`; whether it held.
  bool RunUntil(const std::function<bool()>& done, int32_t maxFrames = 600) {
    for (int32_t i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine.Step();
    }
    return done();
  }

  engine::UIRoot root;
  engine::ScriptedPointer pointer{engine};
};

}  // namespace skyhull_test

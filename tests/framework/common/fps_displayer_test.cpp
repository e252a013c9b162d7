// FPSDisplayer: its texts, the smoothing and the overlay panel's lifetime; FixShader's
// registration.
#include "framework/common/fps_displayer.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/debuggui/debug_overlay.h"
#include "framework/common/fix_shader.h"
#include "support/engine_fixture.h"

namespace {

// Checks FPSDisplayer's texts without an engine, then runs the component in a scene to follow its
// smoothed frame time and the overlay panel it brings and takes away. Frames are stepped by hand,
// so the smoothed values can be worked out exactly. The last fixture covers FixShader::Register,
// whose effect depends on the static InEditor flag.
TEST(FPSDisplayer, FrameText) {
  const std::pair<float, const char*> cases[] = {
      {1.0f / 60.0f, "16.7 ms (60 fps)"},
      {0.1f, "100.0 ms (10 fps)"},
      {0.04f, "40.0 ms (25 fps)"},
      {0.0f, "0.0 ms (0 fps)"},  // mended: no division by zero before the first frame
  };
  for (const auto& [dt, text] : cases) EXPECT_EQ(FPSDisplayer::FrameText(dt), text) << dt;
}

TEST(FPSDisplayer, MemoryText) {
  // 1048576 * 3 / 2 bytes is one and a half times 1024 x 1024, printed with two decimals.
  EXPECT_EQ(FPSDisplayer::MemoryText("总内存：", 1048576 * 3 / 2), "总内存：1.50M");
  EXPECT_EQ(FPSDisplayer::MemoryText("堆内存：", 0), "堆内存：0.00M");
  EXPECT_DOUBLE_EQ(FPSDisplayer::ByteToM(1048576), 1.0);
}

class FPSDisplayerEngine : public skyhull_test::EngineTest {};

TEST_F(FPSDisplayerEngine, SmoothsTheFrameTimeTowardsTheFrameRate) {
  FPSDisplayer* fps = scene().CreateObject("fps")->AddComponent<FPSDisplayer>();
  engine.Step(0.02);
  EXPECT_NEAR(fps->deltaTime(), 0.002f, 1e-6f);  // a tenth of the way from 0
  engine.Step(0.02);
  // Another tenth of the remaining gap: 0.002 + (0.02 - 0.002) x 0.1 = 0.0038.
  EXPECT_NEAR(fps->deltaTime(), 0.0038f, 1e-6f);
  engine.RunFrames(200);
  EXPECT_NEAR(fps->deltaTime(), 1.0f / 60.0f, 1e-4f);
}

TEST_F(FPSDisplayerEngine, PanelLeavesWithTheComponent) {
  const size_t before = engine.overlay().panelCount();
  engine::SceneObject* o = scene().CreateObject("fps");
  o->AddComponent<FPSDisplayer>();
  EXPECT_EQ(engine.overlay().panelCount(), before + 1);
  scene().Destroy(o);
  engine.Step();
  EXPECT_EQ(engine.overlay().panelCount(), before);
}

class FixShaderTest : public skyhull_test::EngineTest {
 protected:
  // InEditor is static, so leaving it set would carry over into later tests.
  void TearDown() override { FixShader::InEditor = false; }
};

TEST_F(FixShaderTest, RegistersOnceAndOnlyInTheEditor) {
  engine::SceneObject* o = scene().CreateObject("model");
  FixShader::Register(o);
  EXPECT_EQ(o->GetComponent<FixShader>(), nullptr);
  FixShader::InEditor = true;
  FixShader::Register(o);
  FixShader::Register(o);
  // Null is accepted and ignored; the repeated call above must not add a second component.
  FixShader::Register(nullptr);
  EXPECT_EQ(o->GetComponents<FixShader>().size(), 1u);
}

}  // namespace

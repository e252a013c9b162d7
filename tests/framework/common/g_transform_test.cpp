// GTransform: world and screen projections and the pixels a world unit covers.
#include "framework/common/g_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector3;
using OrvBasic::Common::GTransform;

// A camera ten units behind the origin looking along +z, 60 degrees high, on a 1080 x 1920 screen.
class GTransformTest : public skyhull_test::EngineTest {
 protected:
  // Only the position is set here; the field of view and the screen size are the defaults, and the
  // expected numbers below depend on them.
  void SetUp() override {
    engine::SceneObject* o = scene().CreateObject("Cam");
    o->transform().position(Vector3(0, 0, -10));
    cam = o->AddComponent<engine::Camera>();
  }
  // Pixels per world unit at distance d: half the screen height over half the view height.
  static float PixelsPerUnit(float d) { return 960.0f / (d * std::tan(30.0f * 3.14159265f / 180.0f)); }
  engine::Camera* cam = nullptr;
};

TEST_F(GTransformTest, ProjectsBothWays) {
  // The origin lies on the view axis, so it lands on the screen's centre, 1080 / 2 and 1920 / 2. z
  // carries the distance from the camera, 10 units, not a depth between 0 and 1.
  Vector3 screen = GTransform::World2ScreenPos(Vector3(0, 0, 0), cam);
  EXPECT_NEAR(screen.x, 540, 1e-3);
  EXPECT_NEAR(screen.y, 960, 1e-3);
  EXPECT_NEAR(screen.z, 10, 1e-4);
  Vector3 world(1.5f, -2, 4);
  // The way back works because z kept the distance, which picks one point along the pixel's ray.
  Vector3 back = GTransform::Screen2WorldPos(GTransform::World2ScreenPos(world, cam), cam);
  EXPECT_NEAR(Vector3::Distance(back, world), 0, 1e-3);
}

TEST_F(GTransformTest, ScalesArePixelsPerUnitAndTheirInverse) {
  const float distances[] = {5, 10, 40};
  for (float d : distances) {
    // The camera stands at z = -10, so z = d - 10 is d units ahead of it. For d = 10 a unit covers
    // 960 / (10 x 0.577), about 166.3 pixels.
    Vector3 world(2, 1, d - 10);
    EXPECT_NEAR(GTransform::World2ScreenScale(world, cam), PixelsPerUnit(d), PixelsPerUnit(d) * 1e-4f) << d;
    Vector3 screen = GTransform::World2ScreenPos(world, cam);
    EXPECT_NEAR(GTransform::Screen2WorldScale(screen, cam), 1.0f / PixelsPerUnit(d), 1e-6f) << d;
  }
}

TEST_F(GTransformTest, WithoutACameraThePointComesBackWithAWarning) {
  skyhull_test::LogCapture warnings;
  EXPECT_EQ(GTransform::World2ScreenPos(Vector3(1, 2, 3), nullptr), Vector3(1, 2, 3));
  EXPECT_EQ(GTransform::Screen2WorldPos(Vector3(1, 2, 3), nullptr), Vector3(1, 2, 3));
  EXPECT_EQ(GTransform::World2ScreenScale(Vector3(1, 2, 3), nullptr), 0);
  EXPECT_EQ(GTransform::Screen2WorldScale(Vector3(1, 2, 3), nullptr), 0);
  EXPECT_EQ(warnings.lines.size(), 4u);
}

TEST_F(GTransformTest, ZeroScaleGivesZeroNotInfinity) {
  // In an empty viewport a world unit covers 0 pixels, and its inverse would be 1 / 0.
  cam->viewportRect({0, 0, 0, 0});
  skyhull_test::LogCapture warnings;
  float scale = GTransform::Screen2WorldScale(Vector3(0, 0, 10), cam);
  EXPECT_EQ(scale, 0);
  EXPECT_TRUE(warnings.Contains("no pixels"));
}

}  // namespace

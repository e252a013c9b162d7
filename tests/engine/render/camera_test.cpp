// Camera: projections, world/viewport/screen conversions (bottom-left pixel origin), pixel
// size from the screen and the viewport rect, rays, and finding the main camera.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Compares component by component with one absolute tolerance. A failure is reported at these
// lines, not at the caller's, which is why callers that loop over cases set a SCOPED_TRACE naming
// the case.
void ExpectNear(Vector3 actual, Vector3 expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The game's camera looks down at the arena from above and behind.
constexpr Vector3 kGameCameraPosition{0, 30, -20};

struct Pose {
  const char* name;
  Vector3 position;
  Quaternion rotation;
};

Pose GamePose() {
  // Minus the position is the vector from the camera to the world origin, so the forward axis
  // passes through {0, 0, 0}. The ground-hit check in the ray test depends on this.
  return {"looking down at the ground", kGameCameraPosition, Quaternion::LookRotation(-kGameCameraPosition)};
}

// Built during static initialisation. GamePose can run that early because kGameCameraPosition is
// constexpr and already has its value.
const Pose kPoses[] = {
    {"at the origin", {0, 0, 0}, Quaternion::identity()},
    GamePose(),
    {"moved, turned and rolled", {3, -4, 7}, Quaternion::Euler(20, 135, 10)},
};

class CameraTest : public skyhull_test::EngineTest {
 protected:
  // The tag is set before the component is added, so the camera starts out with its final tag. By
  // default each camera made here is tagged as a main camera, and those made in a loop pile up in
  // the scene until the test ends.
  Camera* MakeCamera(const std::string& name = "camera", const std::string& tag = Camera::kMainCameraTag) {
    SceneObject* o = scene().CreateObject(name);
    o->tag(tag);
    return o->AddComponent<Camera>();
  }
  Camera* MakeCamera(const Pose& pose, bool orthographic) {
    Camera* c = MakeCamera(pose.name);
    c->transform().SetPositionAndRotation(pose.position, pose.rotation);
    c->orthographic(orthographic);
    return c;
  }
};

TEST_F(CameraTest, ForwardAxisProjectsToScreenCentre) {
  for (bool ortho : {false, true})
    for (const Pose& pose : kPoses) {
      SCOPED_TRACE(std::string(pose.name) + (ortho ? ", orthographic" : ", perspective"));
      Camera* cam = MakeCamera(pose, ortho);
      // {540, 960} is the middle of the 1080 by 1920 screen these tests start with. The tolerance
      // is scaled with distance because float error grows with it: the pixel tolerance is 0.01 at
      // distances 1 and 10, and 0.5 at 500.
      for (float distance : {1.0f, 10.0f, 500.0f}) {
        Vector3 world = pose.position + cam->transform().forward() * distance;
        ExpectNear(cam->WorldToScreenPoint(world), {540, 960, distance}, 1e-2f * std::max(1.0f, distance / 10));
        ExpectNear(cam->WorldToViewportPoint(world), {0.5f, 0.5f, distance}, 1e-3f * std::max(1.0f, distance / 10));
      }
    }
}

TEST_F(CameraTest, UpAndRightProjectUpAndRightFromBottomLeft) {
  struct Case {
    float right, up;
    bool toRight, above;
  };
  // The signs of the offset decide the expected side: {-1, 1} is one unit left and one up, so it
  // must land at x below 540 and y above 960.
  const Case cases[] = {{1, 1, true, true}, {-1, 1, false, true}, {1, -1, true, false}, {-1, -1, false, false}};
  for (bool ortho : {false, true})
    for (const Pose& pose : kPoses) {
      Camera* cam = MakeCamera(pose, ortho);
      const Transform& t = cam->transform();
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pose.name) + (ortho ? " ortho " : " persp ") + std::to_string(c.right) + "," +
                     std::to_string(c.up));
        // The offset is built from the camera's own axes, so the same expectations hold for a
        // turned or rolled pose, where world axes would not match the screen.
        Vector3 s = cam->WorldToScreenPoint(t.position() + t.forward() * 10 + t.right() * c.right + t.up() * c.up);
        EXPECT_EQ(s.x > 540, c.toRight);
        EXPECT_EQ(s.y > 960, c.above);
      }
    }
  // In the plain case world x and y are screen x and y, with y growing upwards.
  Camera* plain = MakeCamera(kPoses[0], false);
  EXPECT_LT(plain->WorldToScreenPoint({0, -2, 10}).y, plain->WorldToScreenPoint({0, 2, 10}).y);
}

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
  // Camera-space points, with z as the distance in front. The last one sits at 0.3, exactly on the
  // default near plane.
  const Vector3 locals[] = {{0, 0, 5}, {2, -1, 12}, {-7, 3, 40}, {0.5f, 0.5f, 0.3f}};
  const Vector3 screens[] = {{0, 0, 1}, {1080, 1920, 30}, {200, 1500, 7.5f}, {540, 960, 0.5f}};
  for (bool ortho : {false, true})
    for (const Pose& pose : kPoses) {
      SCOPED_TRACE(std::string(pose.name) + (ortho ? ", orthographic" : ", perspective"));
      Camera* cam = MakeCamera(pose, ortho);
      for (Vector3 local : locals) {
        Vector3 world = pose.position + pose.rotation * local;
        Vector3 screen = cam->WorldToScreenPoint(world);
        // Screen z is the depth along the forward axis, not the straight-line distance: {2, -1,
        // 12} must give 12, not about 12.2. ScreenToWorldPoint needs that same depth to get back
        // to the point.
        EXPECT_NEAR(screen.z, local.z, 1e-3f);
        ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f);
      }
      // The opposite direction, starting from pixels and including two opposite screen corners.
      // The tolerance here is in pixels, so it is looser than the one for world units.
      for (Vector3 screen : screens) ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 2e-2f);
    }
}

TEST_F(CameraTest, ScreenCentreRayOfTheGameCameraHitsWhatItLooksAt) {
  for (bool ortho : {false, true}) {
    Camera* cam = MakeCamera(GamePose(), ortho);
    Ray ray = cam->ScreenPointToRay({540, 960});
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
    ExpectNear(ray.direction, cam->transform().forward(), 1e-4f);
    // The ray starts on the near plane rather than at the camera position. On the centre line that
    // is nearClipPlane units along the direction.
    ExpectNear(ray.origin, kGameCameraPosition + ray.direction * cam->nearClipPlane(), 1e-3f);
    // Where the ray meets the ground (y = 0).
    ExpectNear(ray.GetPoint(-ray.origin.y / ray.direction.y), {0, 0, 0}, 1e-3f);
  }
  // Off centre, a perspective ray fans out and still passes through the point it was made from.
  Camera* cam = MakeCamera(GamePose(), false);
  Ray ray = cam->ScreenPointToRay({100, 1800});
  // The same pixel at depth 50. The camera position, the ray origin and this point lie on one
  // line, so the normalised difference must equal the ray direction.
  Vector3 far = cam->ScreenToWorldPoint({100, 1800, 50});
  ExpectNear((far - ray.origin).normalized(), ray.direction, 1e-4f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfThePixelHeight) {
  struct Case {
    int32_t screenW, screenH;
    ViewportRect rect;
  };
  // The last case uses only part of the screen: a rect of {0.25, 0.5, 0.5, 0.5} on 1080 by 1920 is
  // 540 by 960 pixels, with its left edge at 270 and its bottom at 960.
  for (const Case& c : {Case{1080, 1920, {}}, Case{1920, 1080, {}}, Case{1080, 1920, {0.25f, 0.5f, 0.5f, 0.5f}}}) {
    engine.SetScreenSize(c.screenW, c.screenH);
    Camera* cam = MakeCamera(kPoses[0], true);
    cam->orthographicSize(4);
    cam->viewportRect(c.rect);
    float left = c.rect.x * c.screenW, bottom = c.rect.y * c.screenH;
    // An orthographic view has no foreshortening, so both distances must give the same pixel.
    for (float distance : {2.0f, 100.0f}) {
      SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + " at " + std::to_string(distance));
      ExpectNear(cam->WorldToScreenPoint({0, 4, distance}), {left + cam->pixelWidth() / 2.0f, bottom + cam->pixelHeight(), distance}, 1e-2f);
      ExpectNear(cam->WorldToScreenPoint({0, -4, distance}), {left + cam->pixelWidth() / 2.0f, bottom, distance}, 1e-2f);
      // The half width in world units is the size times the aspect. In the partial rect that is 4
      // * 0.5625 = 2.25, which must land on the right edge at 270 + 540 = 810.
      ExpectNear(cam->WorldToScreenPoint({4 * cam->aspect(), 0, distance}),
                 {left + cam->pixelWidth(), bottom + cam->pixelHeight() / 2.0f, distance}, 1e-2f);
    }
  }
}

TEST_F(CameraTest, FieldOfViewIsTheVerticalAngleAndNarrowingMagnifies) {
  Camera* cam = MakeCamera(kPoses[0], false);
  float lastOffset = 0;
  for (float fov : {90.0f, 60.0f, 30.0f}) {
    cam->fieldOfView(fov);
    // Half the visible height at distance 10: 10 units for 90 degrees, about 5.77 for 60 and 2.68
    // for 30. A point that high must touch the top edge of the screen.
    float edge = 10 * std::tan(fov * 0.5f * Mathf::Deg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, edge, 10}).y, 1920, 1e-2f) << fov;
    // Pixels right of centre for a point one unit to the side: 96 at 90 degrees, about 166 at 60
    // and 358 at 30. Starting lastOffset at 0 also makes the first pass check that the offset is
    // positive.
    float offset = cam->WorldToScreenPoint({1, 0, 10}).x - 540;
    EXPECT_GT(offset, lastOffset) << "a narrower view spreads the same point further out, fov " << fov;
    lastOffset = offset;
  }
  struct Clamp {
    float set, expected;
  };
  // Values are clamped to the range 0.01 to 179. The order matters: the last case leaves 0.01 in
  // place, and the NaN check below expects to find it unchanged.
  for (Clamp c : {Clamp{0, 0.01f}, Clamp{-30, 0.01f}, Clamp{500, 179}, Clamp{179, 179}, Clamp{0.01f, 0.01f}}) {
    cam->fieldOfView(c.set);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), c.expected) << c.set;
  }
  skyhull_test::LogCapture log;
  // NaN cannot be clamped, so the setter has to keep the old value and log a message.
  cam->fieldOfView(std::nanf(""));
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 0.01f);
  EXPECT_TRUE(log.Contains("field of view"));
}

TEST_F(CameraTest, PixelSizeFollowsScreenAndViewportRect) {
  struct Case {
    int32_t screenW, screenH;
    ViewportRect rect;
    int32_t width, height;
    // The rect as it reads back after clipping, which can differ from the one that was set.
    ViewportRect stored;
  };
  const Case cases[] = {
      {1080, 1920, {}, 1080, 1920, {0, 0, 1, 1}},
      {1920, 1080, {}, 1920, 1080, {0, 0, 1, 1}},
      {1080, 1920, {0.5f, 0, 0.5f, 1}, 540, 1920, {0.5f, 0, 0.5f, 1}},
      {1080, 1920, {0, 0.25f, 1, 0.25f}, 1080, 480, {0, 0.25f, 1, 0.25f}},
      // Clipped to the screen.
      {1080, 1920, {0.75f, -0.5f, 1, 1}, 270, 960, {0.75f, 0, 0.25f, 0.5f}},
      {1080, 1920, {0.2f, 0.2f, -1, 0.5f}, 0, 960, {0.2f, 0.2f, 0, 0.5f}},
  };
  // One camera serves all the cases, so its pixel size must follow each new screen size and rect
  // instead of keeping an earlier result. In the first clipped case x runs from 0.75 to 1.75 and
  // is cut at 1, leaving 0.25 of 1080, or 270 pixels. A negative width becomes 0.
  Camera* cam = MakeCamera();
  for (const Case& c : cases) {
    engine.SetScreenSize(c.screenW, c.screenH);
    cam->viewportRect(c.rect);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(cam->pixelWidth(), c.width);
    EXPECT_EQ(cam->pixelHeight(), c.height);
    EXPECT_FLOAT_EQ(cam->viewportRect().x, c.stored.x);
    EXPECT_FLOAT_EQ(cam->viewportRect().y, c.stored.y);
    EXPECT_FLOAT_EQ(cam->viewportRect().width, c.stored.width);
    EXPECT_FLOAT_EQ(cam->viewportRect().height, c.stored.height);
    // An empty rect has no meaningful ratio, so the aspect falls back to 1 instead of dividing by
    // zero.
    if (c.width > 0 && c.height > 0)
      EXPECT_FLOAT_EQ(cam->aspect(), static_cast<float>(c.width) / c.height);
    else
      EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    // The forward axis lands in the middle of the camera's own rectangle.
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    // For the rect stored as {0.75, 0, 0.25, 0.5} the centre is 810 + 135 = 945 across and 0 + 480
    // = 480 up.
    EXPECT_NEAR(centre.x, c.stored.x * c.screenW + c.width / 2.0f, 1e-2f);
    EXPECT_NEAR(centre.y, c.stored.y * c.screenH + c.height / 2.0f, 1e-2f);
    // This also runs for the case with zero pixel width, where turning a pixel into a fraction of
    // the rect must not produce an infinity or NaN.
    EXPECT_TRUE(Finite(cam->ScreenToWorldPoint({10, 10, 5})));
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera("ui", "Untagged");
  Camera* disabled = MakeCamera("off");
  disabled->enabled(false);
  Camera* inactive = MakeCamera("hidden");
  inactive->gameObject().SetActive(false);
  // Three cameras exist by now, but each fails one condition: the tag, the component's enabled
  // flag, or the active state of its object.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* main = MakeCamera("main");
  EXPECT_EQ(Camera::main(), main);

  // This camera was created before main but enabled after it, so its win shows that the order of
  // enabling does not count.
  disabled->enabled(true);
  EXPECT_EQ(Camera::main(), disabled) << "creation order decides between tagged cameras";
  disabled->enabled(false);
  main->enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main->enabled(true);

  // A higher depth moves the oldest camera to the end of the list, while inactive and main share a
  // depth and stay in creation order. The disabled camera is left out.
  untagged->depth(2);
  inactive->gameObject().SetActive(true);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{inactive, main, untagged})) << "equal depths keep creation order";
  main->depth(-1);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{main, inactive, untagged}));

  scene().Destroy(&main->gameObject());
  engine.Step();
  EXPECT_EQ(Camera::main(), inactive);

  // A tag changed while enabled is seen at the next call; a copy joins on its own enable.
  inactive->gameObject().tag("Untagged");
  // Two enabled cameras remain and neither carries the main tag now, so the result must be null
  // rather than a remembered camera.
  EXPECT_EQ(Camera::main(), nullptr);
  inactive->gameObject().tag(Camera::kMainCameraTag);
  SceneObject* copy = scene().Instantiate(inactive->gameObject());
  copy->tag(Camera::kMainCameraTag);
  // The untagged camera, the original and its copy. Switching the original off then leaves the
  // copy as the only enabled camera with the main tag.
  EXPECT_EQ(Camera::allCameras().size(), 3u);
  inactive->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), copy->GetComponent<Camera>());
}

TEST_F(CameraTest, LookupsNeverWalkTheScene) {
  for (int i = 0; i < 200; ++i) scene().CreateObject("filler " + std::to_string(i));
  Camera* main = MakeCamera("main");
  // Read after the setup, so that any walks made while creating objects are not counted against
  // the lookups.
  const uint64_t walks = scene().walkCount();
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(Camera::main(), main);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    engine.Step();
  }
  EXPECT_EQ(scene().walkCount(), walks);
  // A control for the check above: two calls that do search the scene must raise the counter by
  // two. Without it, a counter stuck at one value would pass.
  scene().FindObjectOfType<Camera>();
  scene().Find("main");
  EXPECT_EQ(scene().walkCount(), walks + 2) << "the walks themselves are counted";
}

TEST_F(CameraTest, PointsBehindOrBesideTheCameraStayFinite) {
  for (bool ortho : {false, true})
    for (const Pose& pose : kPoses) {
      SCOPED_TRACE(std::string(pose.name) + (ortho ? ", orthographic" : ", perspective"));
      Camera* cam = MakeCamera(pose, ortho);
      const Transform& t = cam->transform();
      // Behind the camera the depth is negative and must be kept, so callers can tell such a point
      // from a visible one. The pixel position is only required to be finite.
      Vector3 behind = cam->WorldToScreenPoint(pose.position - t.forward() * 5 + t.right() * 2);
      EXPECT_TRUE(Finite(behind));
      EXPECT_NEAR(behind.z, -5, 1e-3f);
      // These points lie in the camera's own plane, at depth 0, where a plain perspective divide
      // would be a division by zero. The last is only 0.0001 from the camera position.
      for (Vector3 world : {pose.position, pose.position + t.right() * 3, pose.position + t.up() * 1e-4f}) {
        Vector3 s = cam->WorldToScreenPoint(world);
        EXPECT_TRUE(Finite(s)) << s.ToString();
        EXPECT_NEAR(s.z, 0, 1e-3f);
        EXPECT_TRUE(Finite(cam->WorldToViewportPoint(world)));
      }
      EXPECT_TRUE(Finite(cam->ScreenToWorldPoint({300, 400, 0})));
      EXPECT_TRUE(Finite(cam->ScreenToWorldPoint({300, 400, -10})));
    }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheConversions) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera* cam = MakeCamera(GamePose(), ortho);
    cam->nearClipPlane(0.5f);
    cam->farClipPlane(200);
    // Applied right to left: world to camera space first, then the projection.
    Matrix4x4 viewProjection = cam->projectionMatrix() * cam->worldToCameraMatrix();
    // Viewport z is a distance in world units, so these points lie on the near plane, on the far
    // plane and in between.
    for (Vector3 v : {Vector3{0.5f, 0.5f, 0.5f}, Vector3{0.1f, 0.9f, 200}, Vector3{0.7f, 0.3f, 40}}) {
      Vector3 world = cam->ViewportToWorldPoint(v);
      Vector3 ndc = viewProjection.MultiplyPoint(world);
      // Viewport coordinates run from 0 to 1 and normalised device coordinates from -1 to 1, so
      // 0.1 becomes -0.8 and 0.9 becomes 0.8. For the perspective camera the match also requires
      // MultiplyPoint to divide by w.
      EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-3f);
      EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-3f);
    }
    // Depth runs from -1 on the near plane to 1 on the far one.
    Vector3 forward = cam->transform().forward();
    EXPECT_NEAR(viewProjection.MultiplyPoint(kGameCameraPosition + forward * 0.5f).z, -1, 1e-3f);
    EXPECT_NEAR(viewProjection.MultiplyPoint(kGameCameraPosition + forward * 200).z, 1, 1e-3f);
    ExpectNear(cam->cameraToWorldMatrix().MultiplyPoint3x4(cam->worldToCameraMatrix().MultiplyPoint3x4({1, 2, 3})),
               {1, 2, 3}, 1e-4f);
  }
}

TEST_F(CameraTest, IgnoresScaleAndRejectsUnusableSettings) {
  Camera* cam = MakeCamera(GamePose(), false);
  Vector3 before = cam->WorldToScreenPoint({3, 0, 4});
  // A negative scale would mirror the view and a zero scale would make the matrix impossible to
  // invert if scale entered the camera matrix, so the same point must still project to the same
  // place.
  cam->transform().localScale({2, -1, 0});
  ExpectNear(cam->WorldToScreenPoint({3, 0, 4}), before, 1e-3f);

  skyhull_test::LogCapture log;
  cam->nearClipPlane(std::nanf(""));
  cam->farClipPlane(INFINITY);
  cam->depth(std::nanf(""));
  cam->orthographicSize(-INFINITY);
  cam->viewportRect({0, std::nanf(""), 1, 1});
  // The rejected values must leave the defaults in force: near 0.3, far 1000, depth 0 and
  // orthographic size 5. Each of the five bad calls logs exactly one line.
  EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.3f);
  EXPECT_FLOAT_EQ(cam->farClipPlane(), 1000);
  EXPECT_FLOAT_EQ(cam->depth(), 0);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 5);
  EXPECT_FLOAT_EQ(cam->viewportRect().height, 1);
  EXPECT_EQ(log.lines.size(), 5u);

  // Clip planes set in any order, even backwards, still give an invertible projection.
  cam->orthographicSize(-3);
  // Unlike the infinity above, -3 is finite. Whatever the setter does with it, the size must stay
  // positive, since zero would collapse the projection.
  EXPECT_GT(cam->orthographicSize(), 0);
  for (bool ortho : {false, true}) {
    cam->orthographic(ortho);
    cam->nearClipPlane(0);
    cam->farClipPlane(-5);
    Matrix4x4 p = cam->projectionMatrix();
    // Projecting a point and applying the inverse returns the same point only if the matrix is
    // invertible, which raw planes of 0 and -5 would not guarantee.
    ExpectNear(p.inverse().MultiplyPoint(p.MultiplyPoint({0.1f, 0.2f, 0.02f})), {0.1f, 0.2f, 0.02f}, 1e-3f);
    EXPECT_TRUE(Finite(cam->ScreenPointToRay({1, 1}).direction));
  }
}

TEST_F(CameraTest, LayersAndCopiesKeepTheSettings) {
  Camera* cam = MakeCamera();
  cam->cullingMask((1 << 0) | (1 << 5) | (1 << 31));
  for (int32_t layer : {0, 5, 31}) EXPECT_TRUE(cam->RendersLayer(layer)) << layer;
  // Layers outside 0 to 31 must be refused before shifting. Where a shift count wraps at 32, layer
  // 32 would test bit 0 and layer -1 bit 31, and both are set in this mask.
  for (int32_t layer : {1, 30, -1, 32, 1000}) EXPECT_FALSE(cam->RendersLayer(layer)) << layer;
  EXPECT_TRUE(MakeCamera()->RendersLayer(17)) << "every layer by default";

  // The settings are moved off their defaults, such as size 12 instead of 5, so a copy that merely
  // started fresh would fail the comparisons.
  cam->orthographic(true);
  cam->orthographicSize(12);
  cam->fieldOfView(40);
  cam->viewportRect({0, 0.5f, 1, 0.5f});
  cam->clearColor(Color::red());
  cam->clearFlags(CameraClearFlags::Depth);
  auto* copy = scene().Instantiate(cam->gameObject())->GetComponent<Camera>();
  ASSERT_NE(copy, nullptr);
  // If the lookup returned the original, every comparison below would pass without proving
  // anything. Both checks are ASSERTs so that the test stops before using a bad pointer.
  ASSERT_NE(copy, cam);
  EXPECT_TRUE(copy->orthographic());
  EXPECT_FLOAT_EQ(copy->orthographicSize(), 12);
  EXPECT_FLOAT_EQ(copy->fieldOfView(), 40);
  EXPECT_FLOAT_EQ(copy->viewportRect().y, 0.5f);
  EXPECT_EQ(copy->cullingMask(), cam->cullingMask());
  EXPECT_EQ(copy->clearColor(), Color::red());
  EXPECT_EQ(copy->clearFlags(), CameraClearFlags::Depth);
  EXPECT_EQ(copy->gameObject().tag(), Camera::kMainCameraTag);
}

}  // namespace

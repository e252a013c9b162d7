// Trail ribbons and particle bursts, built without GL from the enrolled renderers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/render/particle_field.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/trail_ribbons.h"
#include "engine/render/world_batch.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector3;

// Moves objects step by step and checks the triangles that TrailRibbons and ParticleField build
// from them. Update samples where each object is now, so a test moves the object first and updates
// afterwards. TrailRibbons takes an absolute time and rebuilds its own vertex list on each update,
// while ParticleField takes a time step and writes to a list the caller owns. Both need the
// viewer's position and axes to lay flat geometry towards it; the shared view looks from 20 units
// up, with x and z as its axes.
const engine::ViewAxes kView{Vector3(0, 20, 0), Vector3::right(), Vector3::forward()};

// The fixtures carry the same names as the engine types, so inside the tests those types have to
// be written with engine:: in front.
class TrailRibbons : public skyhull_test::EngineTest {};
class ParticleField : public skyhull_test::EngineTest {};

TEST_F(TrailRibbons, AMovingObjectLeavesAFadingRibbon) {
  engine::SceneObject* o = scene().CreateObject("bullet");
  auto* trail = o->AddComponent<engine::TrailRenderer>();
  trail->time(1.0f);
  engine::TrailRibbons ribbons;
  // The five samples span 0.4 s of a trail that lasts 1 s, so none expires and the ribbon has
  // every point.
  for (int i = 0; i < 5; ++i) {
    o->transform().position(Vector3(static_cast<float>(i), 0, 0));
    ribbons.Update(0.1 * i, kView);
  }
  const auto& v = ribbons.vertices();
  ASSERT_FALSE(v.empty());
  // A segment between two points is a quad of two triangles, hence six vertices.
  EXPECT_EQ(v.size() % 6, 0u);
  // Newest end bright, oldest end faded towards the end colour's alpha.
  EXPECT_GT(v.front().color.a, v.back().color.a);
  // Laid across the path (x) as the camera above sees it: the ribbon spreads in z.
  EXPECT_NE(v[0].position.z, v[1].position.z);
}

TEST_F(TrailRibbons, ClearAndTimeDropOldPoints) {
  engine::SceneObject* o = scene().CreateObject("child");
  auto* trail = o->AddComponent<engine::TrailRenderer>();
  trail->time(0.3f);
  engine::TrailRibbons ribbons;
  o->transform().position(Vector3(0, 0, 0));
  ribbons.Update(0.0, kView);
  o->transform().position(Vector3(3, 0, 0));
  ribbons.Update(0.1, kView);
  EXPECT_FALSE(ribbons.vertices().empty());
  // Clearing drops both points. The update after it can record only the present position, and a
  // single point makes no segment.
  trail->Clear();
  ribbons.Update(0.2, kView);
  EXPECT_TRUE(ribbons.vertices().empty());
  // Standing still past the trail's time leaves nothing to draw either.
  o->transform().position(Vector3(6, 0, 0));
  ribbons.Update(0.3, kView);
  // The last movement was at 0.3, so by 5.0 its points are 4.7 s old against a lifetime of 0.3 s.
  ribbons.Update(5.0, kView);
  EXPECT_TRUE(ribbons.vertices().empty());
  // A disabled trail must also lose its entry, not merely draw nothing.
  o->SetActive(false);
  ribbons.Update(5.1, kView);
  EXPECT_EQ(ribbons.trailCount(), 0u);
}

TEST_F(TrailRibbons, TrailsOutsideTheViewAreNotBuilt) {
  // A view of the box |x|, |y| <= 1 in front of the origin.
  const engine::Frustum view = engine::Frustum::FromViewProjection(engine::Matrix4x4::Ortho(-1, 1, -1, 1, 0.1f, 10));
  engine::SceneObject* near = scene().CreateObject("near");
  engine::SceneObject* far = scene().CreateObject("far");
  for (auto* o : {near, far}) o->AddComponent<engine::TrailRenderer>()->time(1.0f);
  engine::TrailRibbons ribbons;
  for (int i = 0; i < 3; ++i) {
    // Both objects follow the same path at the same depth, 100 units apart in x, so only the view
    // can tell them apart.
    near->transform().position(Vector3(0.3f * static_cast<float>(i), 0, 5));
    far->transform().position(Vector3(100 + 0.3f * static_cast<float>(i), 0, 5));
    ribbons.Update(0.1 * i, kView, &view);
  }
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(ribbons.vertices().empty());
  // The near trail ends at x = 0.6 and the far one begins at 100, so 50 separates them clearly.
  for (const auto& v : ribbons.vertices()) EXPECT_LT(v.position.x, 50.0f);
}

TEST_F(TrailRibbons, ATrailUnderAPixelWideIsOneTriangleToItsOldestPoint) {
  struct Case {
    const char* what;
    float eyeHeight;
    size_t vertices;  // 0: the full ribbon (more than one segment of two triangles)
  };
  // 0.2 units wide at 100 px per unit at unit distance: 20 px at 1 unit, 0.2 px at 100.
  const Case cases[] = {{"close: the ribbon with its bends", 1.0f, 0}, {"far: one triangle", 100.0f, 3}};
  for (const Case& c : cases) {
    engine::SceneObject* o = scene().CreateObject(c.what);
    o->AddComponent<engine::TrailRenderer>()->time(1.0f);
    engine::ViewAxes view{Vector3(0, c.eyeHeight, 0), Vector3::right(), Vector3::forward()};
    view.pixelsPerUnit = 100.0f;
    engine::TrailRibbons ribbons;
    for (int i = 0; i < 5; ++i) {
      // z alternates between 0 and 1, which gives the path bends that a single triangle cannot
      // follow.
      o->transform().position(Vector3(static_cast<float>(i), 0, static_cast<float>(i % 2)));
      ribbons.Update(0.1 * i, view);
    }
    const auto& v = ribbons.vertices();
    if (c.vertices == 0) {
      EXPECT_GT(v.size(), 6u) << c.what;
    } else {
      // Vertices 0 and 1 span the head and vertex 2 is the tip, which must lie on the first
      // sampled position, the origin.
      ASSERT_EQ(v.size(), c.vertices) << c.what;
      // From the head's width, bright, to a point at the oldest point, faded.
      EXPECT_EQ(v[2].position, Vector3(0, 0, 0)) << c.what;
      EXPECT_GT(v[0].color.a, v[2].color.a) << c.what;
      EXPECT_NEAR(Vector3::Distance(v[0].position, v[1].position), 0.2f, 1e-4f) << c.what;
    }
    // Each case has its own ribbons but shares the scene, so the old trail has to be gone before
    // the next case counts vertices. The step of 0.0 carries that out without passing time.
    scene().Destroy(o);
    engine.Step(0.0);
  }
}

TEST_F(TrailRibbons, RibbonsPastTheBudgetDrawTheirStandIns) {
  // A thousand trails 20 px wide: their full ribbons would be far past the budget.
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < 1000; ++i) {
    objects.push_back(scene().CreateObject("plane"));
    // Ten seconds is far longer than the half second simulated, so no trail gets shorter by age.
    objects.back()->AddComponent<engine::TrailRenderer>()->time(10.0f);
  }
  engine::ViewAxes view{Vector3(0, 1, 0), Vector3::right(), Vector3::forward()};
  view.pixelsPerUnit = 100.0f;
  engine::TrailRibbons ribbons;
  for (int step = 0; step < 6; ++step) {
    for (size_t i = 0; i < objects.size(); ++i)
      objects[i]->transform().position(Vector3(static_cast<float>(step), 0, 0.001f * static_cast<float>(i)));
    ribbons.Update(0.1 * step, view);
  }
  const size_t triangles = ribbons.vertices().size() / 3;
  // Full ribbons may fill the budget, and every trail beyond it still costs one triangle, so the
  // limit is the budget plus one per object.
  EXPECT_LE(triangles, static_cast<size_t>(engine::TrailRibbons::kFullRibbonTriangles) + objects.size());
  EXPECT_GT(triangles, static_cast<size_t>(engine::TrailRibbons::kFullRibbonTriangles) / 2) << "some keep their ribbons";
}

TEST_F(TrailRibbons, ARendererInAFreedSlotStartsWithoutTheOldPath) {
  engine::TrailRibbons ribbons;
  engine::SceneObject* first = scene().CreateObject("first");
  // The old points would still be alive at 0.4, so they can vanish only because their renderer is
  // gone.
  first->AddComponent<engine::TrailRenderer>()->time(10.0f);
  for (int i = 0; i < 3; ++i) {
    first->transform().position(Vector3(static_cast<float>(i), 0, 0));
    ribbons.Update(0.1 * i, kView);
  }
  scene().Destroy(first);
  engine.Step(0.0);
  // Objects made now may take the freed slots; none of them inherits the old trail.
  std::vector<engine::SceneObject*> fresh;
  // Several new objects make it likelier that one lands in the freed slot.
  for (int i = 0; i < 8; ++i) {
    fresh.push_back(scene().CreateObject("fresh"));
    fresh.back()->AddComponent<engine::TrailRenderer>()->time(10.0f);
    fresh.back()->transform().position(Vector3(50, 0, static_cast<float>(i)));
  }
  ribbons.Update(0.4, kView);
  // An inherited path would show up as a ribbon stretching from around x = 2 to x = 50.
  EXPECT_TRUE(ribbons.vertices().empty()) << "one point each: nothing to draw yet";
  EXPECT_EQ(ribbons.trailCount(), fresh.size());
}

TEST_F(ParticleField, PlayFiresABurstThatDiesWithItsLifetime) {
  engine::SceneObject* o = scene().CreateObject("boom");
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->burstCount = 12;
  // With this off, the first update must yield nothing, and the burst can be put down to Play
  // alone.
  ps->playOnEnable = false;
  ps->lifetime = 0.5f;
  engine::ParticleField field;
  std::vector<engine::ColoredVertex> out;
  field.Update(0.016f, kView, out);
  EXPECT_TRUE(out.empty());
  ps->Play();
  field.Update(0.016f, kView, out);
  EXPECT_EQ(field.particleCount(), 12u);
  // Each particle is a quad of two triangles, so 12 particles give 72 vertices.
  EXPECT_EQ(out.size(), 12u * 6u);
  out.clear();
  // 40 steps of 0.02 s make 0.8 s, which is past the lifetime of 0.5 s.
  for (int i = 0; i < 40; ++i) field.Update(0.02f, kView, out);
  EXPECT_EQ(field.particleCount(), 0u);
}

TEST_F(ParticleField, EmittersLayParticlesAlongThePathOnly) {
  engine::SceneObject* o = scene().CreateObject("food");
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->emitPerUnit = 2.0f;
  ps->lifetime = 10.0f;
  engine::ParticleField field;
  std::vector<engine::ColoredVertex> out;
  field.Update(0.016f, kView, out);
  // A second update without movement shows that time alone emits nothing.
  field.Update(0.016f, kView, out);
  EXPECT_EQ(field.particleCount(), 0u);  // standing still
  o->transform().position(Vector3(2, 0, 0));
  field.Update(0.016f, kView, out);
  // Two units of path at 2 particles per unit give 4.
  EXPECT_EQ(field.particleCount(), 4u);
  ps->emitting = false;
  o->transform().position(Vector3(4, 0, 0));
  field.Update(0.016f, kView, out);
  // Another two units would have raised the count to 8. The first four remain because their
  // lifetime is 10 s.
  EXPECT_EQ(field.particleCount(), 4u);
}

}  // namespace

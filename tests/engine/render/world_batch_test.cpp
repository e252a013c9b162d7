// Batching and culling of the world's mesh and sprite renderers.
#include "engine/render/world_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;

// Builds small scenes of mesh and sprite renderers and checks the draw batches and instance rows
// that SubmitWorld makes from them. The fixture's helpers place planes, materials and a camera,
// and its one batcher is submitted to again within a test, each submit replacing the earlier
// result. A batch refers to its instances as a range, firstInstance and instanceCount, in the
// batcher's shared instance list. Passing a camera brings in its layer mask, view and screen size,
// while a null camera draws meshes in full. The streaming tests hand such batches to StreamBatch,
// which expands them into plain world-space vertices.
class WorldBatcher : public skyhull_test::EngineTest {
 protected:
  MeshRenderer* AddPlane(Vector3 at, const engine::MaterialPtr& material, const std::string& mesh = "plane_child_0") {
    engine::SceneObject* o = scene().CreateObject("plane");
    o->transform().position(at);
    return o->AddComponent<MeshRenderer>(mesh, material);
  }
  // The camera keeps its default rotation and looks along +z from z = -10, so an object at z lies
  // z + 10 units deep. The distances in the tests below count on this.
  engine::Camera* AddCamera() {
    engine::SceneObject* o = scene().CreateObject("MCam");
    o->tag(engine::Camera::kMainCameraTag);
    o->transform().position(Vector3(0, 0, -10));
    return o->AddComponent<engine::Camera>();
  }
  // Each call makes a new material, so a test that wants several planes to share one has to keep
  // the pointer and pass it again.
  std::shared_ptr<Material> Mat(engine::Color c, const char* shader = "Standard") {
    auto m = std::make_shared<Material>(shader);
    m->color(c);
    return m;
  }
  engine::WorldBatcher batcher;
};

TEST_F(WorldBatcher, ObjectsSharingMeshAndMaterialDrawInOneBatch) {
  auto red = Mat(engine::Color::red());
  // x runs over 0 to 19 and z, by integer division, over 0 to 24, so the 500 planes differ in
  // position but in neither mesh nor material.
  for (int i = 0; i < 500; ++i) AddPlane(Vector3(static_cast<float>(i % 20), 0, static_cast<float>(i / 20)), red);
  engine::SubmitWorld(batcher, nullptr);
  ASSERT_EQ(batcher.batches().size(), 1u);
  EXPECT_EQ(batcher.batches()[0].instanceCount, 500u);
  EXPECT_EQ(batcher.instances().size(), 500u);
  EXPECT_FLOAT_EQ(batcher.batches()[0].materialColor.r, 1.0f);
}

TEST_F(WorldBatcher, BatchesSplitByMaterialAndByMesh) {
  auto red = Mat(engine::Color::red()), blue = Mat(engine::Color::blue());
  for (int i = 0; i < 10; ++i) AddPlane(Vector3(0, 0, 0), red);
  AddPlane(Vector3(1, 0, 0), blue);
  engine::SubmitWorld(batcher, nullptr);
  EXPECT_EQ(batcher.batches().size(), 2u);
  // The material is the one the first ten planes use, so the new mesh alone has to open the third
  // batch.
  AddPlane(Vector3(2, 0, 0), red, "coin");
  // Submitting again rebuilds the batches. If it added to the earlier ones, the count here would
  // be 2 + 3 = 5 instead of 3.
  engine::SubmitWorld(batcher, nullptr);
  EXPECT_EQ(batcher.batches().size(), 3u);
}

TEST_F(WorldBatcher, InstanceRowsCarryTheWorldPose) {
  engine::SceneObject* parent = scene().CreateObject("fleet");
  parent->transform().position(Vector3(5, 0, 0));
  engine::SceneObject* child = scene().CreateObject("plane", &parent->transform());
  // The offset is local to the parent at (5, 0, 0), so the world position to expect is (5, 2, 0).
  // An instance built from the local pose alone would have 0 in rows[3].
  child->transform().localPosition(Vector3(0, 2, 0));
  child->AddComponent<MeshRenderer>("bullet");
  engine::SubmitWorld(batcher, nullptr);
  ASSERT_EQ(batcher.instances().size(), 1u);
  // The rows are the top three rows of the model matrix, four floats each, so the translation sits
  // at the end of each row: x at 3, y at 7, z at 11.
  const float* rows = batcher.instances()[0].rows;
  EXPECT_FLOAT_EQ(rows[3], 5.0f);
  EXPECT_FLOAT_EQ(rows[7], 2.0f);
  EXPECT_FLOAT_EQ(rows[11], 0.0f);
}

TEST_F(WorldBatcher, TheCameraDrawsTheLayersInItsMaskAsTheyAreNow) {
  engine::Camera* camera = AddCamera();
  // The mask has one bit per layer: 1 << 3 is 8 and admits layer 3 alone.
  camera->cullingMask(1 << 3);
  MeshRenderer* plane = AddPlane(Vector3(0, 0, 0), nullptr, "bullet");
  plane->gameObject().layer(3);
  engine::SubmitWorld(batcher, camera);
  EXPECT_EQ(batcher.instances().size(), 1u);
  // A layer changed while the renderer is enabled counts from the next frame on.
  plane->gameObject().layer(4);
  // Layer 4 is bit 16, and 16 & 8 is 0, so the plane drops out although the renderer itself was
  // not touched.
  engine::SubmitWorld(batcher, camera);
  EXPECT_TRUE(batcher.instances().empty());
  plane->gameObject().layer(3);
  engine::SubmitWorld(batcher, camera);
  EXPECT_EQ(batcher.instances().size(), 1u);
}

TEST_F(WorldBatcher, InactiveDestroyedAndUnknownRenderersAreLeftOut) {
  auto white = Mat(engine::Color::white());
  MeshRenderer* hidden = AddPlane(Vector3(0, 0, 0), white);
  MeshRenderer* gone = AddPlane(Vector3(0, 0, 0), white);
  // A mesh name the library does not know must cost only this renderer its place, without a batch
  // of its own or any harm to the others.
  AddPlane(Vector3(0, 0, 0), white, "no_such_mesh");
  AddPlane(Vector3(0, 0, 0), white);
  hidden->gameObject().SetActive(false);
  scene().Destroy(&gone->gameObject());
  // The step lets the engine carry out the destruction before the world is submitted.
  engine.Step();
  engine::SubmitWorld(batcher, nullptr);
  ASSERT_EQ(batcher.batches().size(), 1u);
  // Of four planes one is inactive, one destroyed and one without a known mesh, which leaves one.
  EXPECT_EQ(batcher.batches()[0].instanceCount, 1u);
  // Activating the object again is enough to bring its renderer back, so the count goes from 1 to
  // 2.
  hidden->gameObject().SetActive(true);
  engine::SubmitWorld(batcher, nullptr);
  EXPECT_EQ(batcher.batches()[0].instanceCount, 2u);
}

TEST_F(WorldBatcher, ObjectsOutsideTheViewAreCulled) {
  engine::Camera* camera = AddCamera();
  auto white = Mat(engine::Color::white());
  AddPlane(Vector3(0, 0, 0), white);        // straight ahead
  AddPlane(Vector3(0, 0, -20), white);      // behind the camera
  AddPlane(Vector3(500, 0, 10), white);     // far to the side
  AddPlane(Vector3(0, 0, 5000), white);     // past the far plane
  // Each of the three outer planes fails a different side of the view: near, lateral and far. One
  // drawn and three culled account for all four.
  engine::SubmitWorld(batcher, camera);
  EXPECT_EQ(batcher.instances().size(), 1u);
  EXPECT_EQ(batcher.culledCount(), 3);
}

TEST_F(WorldBatcher, BlendedBatchesComeAfterOpaqueOnes) {
  // The blended shadow is added before the opaque plane, so the order checked below cannot come
  // from the order of creation.
  AddPlane(Vector3(0, 0, 0), Mat(engine::Color(0, 0, 0, 0.3f), "Unlit"), "shadow");
  AddPlane(Vector3(0, 0, 0), Mat(engine::Color::white()));
  engine::SceneObject* marker = scene().CreateObject("marker");
  auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
  sprite->sprite("catch_marker");
  sprite->color(engine::Color::red());
  engine::SubmitWorld(batcher, nullptr);
  const auto& batches = batcher.batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_FALSE(batches[0].look.transparent);
  EXPECT_TRUE(batches[1].look.transparent);
  EXPECT_TRUE(batches[2].look.transparent);
  // The sprite's own colour travels as the instance tint: the game turns the marker red.
  bool redMarker = false;
  // The marker's batch is found by its mesh, and firstInstance leads to its tint. Index 1 is
  // green, which is 0 for red and would be 1 for an untinted white. If no batch has the mesh, the
  // flag stays false and the test fails.
  for (const auto& b : batches)
    if (b.mesh == engine::MeshLibrary::Get().Find(engine::MeshLibrary::SpriteMeshName("catch_marker")))
      redMarker = batcher.instances()[b.firstInstance].tint[1] == 0.0f;
  EXPECT_TRUE(redMarker);
}

TEST_F(WorldBatcher, SyncedRenderersFollowTheirSourceEachFrame) {
  auto red = Mat(engine::Color::red()), blue = Mat(engine::Color::blue());
  // The renderer starts with no material, so whatever the batch shows must have come from the sync
  // callback.
  MeshRenderer* mr = AddPlane(Vector3(0, 0, 0), nullptr);
  engine::MaterialPtr source = red;
  // The callback holds source by reference, so the variable has to outlive every submit that runs
  // the callback.
  mr->syncFrom([&source](MeshRenderer& self) { self.material(source); });
  engine::SubmitWorld(batcher, nullptr);
  EXPECT_EQ(batcher.batches()[0].material, red.get());
  source = blue;
  // Only source changed since the last submit. Blue appears here only if the callback runs again
  // on each submit, before the batch takes its material.
  engine::SubmitWorld(batcher, nullptr);
  EXPECT_EQ(batcher.batches()[0].material, blue.get());
}

}  // namespace

namespace {
// The mesh of each batch, by name, with its instance count.
std::vector<std::pair<std::string, uint32_t>> BatchMeshes(const engine::WorldBatcher& batcher) {
  // There is one entry per batch, so a mesh drawn with two materials is listed twice. Each batch
  // must hold a mesh index the library can resolve, since the name is read straight from the
  // result.
  std::vector<std::pair<std::string, uint32_t>> out;
  for (const engine::DrawBatch& b : batcher.batches())
    out.emplace_back(engine::MeshLibrary::Get().mesh(b.mesh)->name(), b.instanceCount);
  return out;
}
}  // namespace

TEST_F(WorldBatcher, PlanesAndShadowsAFewPixelsAcrossDrawTheirStandIns) {
  engine::Camera* camera = AddCamera();  // at z = -10 looking along +z, 60 degrees, 1920 px tall
  auto paint = Mat(engine::Color::red());
  auto dark = Mat(engine::Color(0, 0, 0, 0.3f), "Unlit");
  // A plane 10 units away covers about 150 px; 600 units away under 3 px.
  AddPlane(Vector3(0, 0, 0), paint);
  // At depth 600 the view is 2 * 600 * tan(30°), about 693 units, high. Over 1920 px that is
  // roughly 2.8 px per unit, against about 166 px per unit at depth 10.
  AddPlane(Vector3(0, 0, 590), paint);
  AddPlane(Vector3(1, 0, 590), paint);
  AddPlane(Vector3(0, -1, 590), dark, "shadow");
  AddPlane(Vector3(0, -1, 0), dark, "shadow");
  AddPlane(Vector3(2, 0, 590), paint, "plane_host_0");  // hosts have no stand-in
  engine::SubmitWorld(batcher, camera);
  using Row = std::pair<std::string, uint32_t>;
  std::vector<Row> batches = BatchMeshes(batcher);
  // Sorting by name keeps the comparison independent of the order in which the batcher lists its
  // batches.
  std::sort(batches.begin(), batches.end());
  EXPECT_EQ(batches, (std::vector<Row>{{"plane_child_0", 1},
                                       {"plane_child_far_0", 2},
                                       {"plane_host_0", 1},
                                       {"shadow", 1},
                                       {"shadow_far", 1}}));
  const engine::MeshLibrary& library = engine::MeshLibrary::Get();
  for (int32_t row = 0; row < engine::MeshLibrary::kSkinRows; ++row) {
    const int32_t full = library.Find(engine::MeshLibrary::ChildPlaneName(row));
    const engine::Mesh* standIn = library.mesh(library.standIn(full));
    ASSERT_NE(standIn, nullptr) << row;
    EXPECT_EQ(standIn->triangleCount(), 1) << row;
    EXPECT_LE(standIn->boundingRadius(), library.mesh(full)->boundingRadius() + 1e-4f) << row;
  }
  EXPECT_EQ(library.mesh(library.standIn(library.Find("shadow")))->triangleCount(), 1);

  // Without a camera (and so without a screen to measure on) everything draws in full.
  engine::SubmitWorld(batcher, nullptr);
  for (const Row& r : BatchMeshes(batcher)) EXPECT_EQ(r.first.find("_far"), std::string::npos) << r.first;
}

TEST_F(WorldBatcher, FullMeshesPastTheBudgetDrawTheirStandInsTheSmallestFirst) {
  engine::Camera* camera = AddCamera();  // at z = -10 looking along +z
  auto paint = Mat(engine::Color::red());
  const engine::MeshLibrary& library = engine::MeshLibrary::Get();
  // The triangle count is read from the library, so the number of planes adapts when the mesh
  // changes.
  const int32_t planeTriangles = library.mesh(library.Find("plane_child_0"))->triangleCount();
  // Rows of planes 15 to 30 units from the camera: every one far above the stand-in size,
  // together well past the budget.
  const int count = 2 * engine::MeshLibrary::kFullDetailTriangles / planeTriangles;
  // Every hundred planes fill a 10 by 10 grid, and the next hundred stand one unit deeper. For i =
  // 257, x is 7 - 4.5 = 2.5, y is 5 - 4.5 = 0.5 and z is 5 + 2 = 7.
  for (int i = 0; i < count; ++i)
    AddPlane(Vector3(static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10 % 10) - 4.5f, 5.0f + static_cast<float>(i / 100)), paint);
  engine::SubmitWorld(batcher, camera);
  int64_t fullTriangles = 0;
  float nearestStandIn = 1e9f, farthestFull = 0;
  uint32_t drawn = 0;
  for (const engine::DrawBatch& b : batcher.batches()) {
    const bool full = b.mesh == library.Find("plane_child_0");
    drawn += b.instanceCount;
    if (full) fullTriangles += static_cast<int64_t>(b.instanceCount) * planeTriangles;
    for (uint32_t k = 0; k < b.instanceCount; ++k) {
      // rows[11] is the world z. The camera looks along +z, so a larger z means farther away and
      // smaller on screen.
      const float z = batcher.instances()[b.firstInstance + k].rows[11];
      if (full) {
        farthestFull = std::max(farthestFull, z);
      } else {
        nearestStandIn = std::min(nearestStandIn, z);
      }
    }
  }
  EXPECT_EQ(drawn, static_cast<uint32_t>(count)) << "every plane is drawn, one way or the other";
  EXPECT_LE(fullTriangles, engine::MeshLibrary::kFullDetailTriangles);
  // The budget must be used up to less than one mesh. With a budget of 1000 and meshes of 30
  // triangles, 33 meshes make 990, which is above 970, and a 34th would not fit.
  EXPECT_GT(fullTriangles, engine::MeshLibrary::kFullDetailTriangles - planeTriangles);
  // Equality is allowed because a whole grid of planes shares one z, and the budget may run out in
  // the middle of it.
  EXPECT_LE(farthestFull, nearestStandIn) << "the nearest (largest on screen) keep their meshes";
}

TEST_F(WorldBatcher, StreamedInstancesComeOutBitForBitAsOneByOne) {
  // Instances four at a time (vector lanes) against each instance streamed alone (the plain
  // walk): turned every way, tinted, some faces away from the eye and some from the sun, and
  // a count that leaves a tail.
  const engine::MeshLibrary& library = engine::MeshLibrary::Get();
  const int32_t arrow = library.standIn(library.Find("plane_child_0"));
  ASSERT_GE(arrow, 0);
  std::vector<engine::InstanceData> instances;
  for (int i = 0; i < 67; ++i) {
    const float f = static_cast<float>(i);
    const engine::Quaternion turn = engine::Quaternion::Euler(f * 37.0f, f * 53.0f, f * 11.0f);
    // The scale differs per axis and grows with i, so positions and lighting are compared under
    // more than pure rotation.
    const engine::Matrix4x4 model =
        engine::Matrix4x4::TRS(Vector3(f * 0.7f - 20.0f, f * 0.1f, 40.0f - f), turn, Vector3(1.0f + f * 0.01f, 1, 0.8f));
    engine::InstanceData& d = instances.emplace_back();
    engine::WriteInstanceRows(model, d.rows);
    const float tint[4] = {1.0f - f * 0.01f, 0.5f + f * 0.005f, 0.25f, 1.0f - f * 0.002f};
    std::copy(tint, tint + 4, d.tint);
  }
  engine::DirectionalLight light;
  light.direction = Vector3(0.3f, -0.8f, 0.5f);
  const Vector3 eye(1.0f, 12.0f, -30.0f);
  for (bool lit : {true, false}) {
    engine::DrawBatch batch;
    batch.mesh = arrow;
    batch.materialColor = engine::Color(0.9f, 0.7f, 0.6f, 1.0f);
    batch.look.lit = lit;
    // Starting at 1 checks that the offset into the instance list is honoured. It also leaves 66
    // instances, which is 16 groups of four and a tail of two.
    batch.firstInstance = 1;
    batch.instanceCount = static_cast<uint32_t>(instances.size()) - 1;
    std::vector<engine::ColoredVertex> together, alone;
    engine::StreamBatch(batch, instances, eye, light, together);
    // StreamBatch appends to its output, so the single calls build up the same sequence of
    // vertices as the one large call.
    for (uint32_t i = 0; i < batch.instanceCount; ++i) {
      engine::DrawBatch one = batch;
      one.firstInstance = batch.firstInstance + i;
      one.instanceCount = 1;
      engine::StreamBatch(one, instances, eye, light, alone);
    }
    ASSERT_EQ(together.size(), alone.size());
    // The output has no index buffer: every index of the mesh becomes one vertex for every
    // instance.
    ASSERT_EQ(together.size(), static_cast<size_t>(batch.instanceCount) * library.mesh(arrow)->indices().size());
    // Comparing bytes is stricter than comparing floats, since 0.0 and -0.0 are equal as floats
    // but differ here.
    for (size_t v = 0; v < together.size(); ++v)
      EXPECT_EQ(std::memcmp(&together[v], &alone[v], sizeof(engine::ColoredVertex)), 0) << "vertex " << v << " lit " << lit;
  }
}

TEST_F(WorldBatcher, StandInsByTheThousandStreamAsLitWorldTriangles) {
  engine::Camera* camera = AddCamera();
  auto paint = Mat(engine::Color(0.5f, 1.0f, 0.25f, 1.0f));
  // Far enough for the stand-in: under 3 px each.
  for (uint32_t i = 0; i < engine::kStreamedInstances; ++i) AddPlane(Vector3(static_cast<float>(i) - 32.0f, 0, 590), paint);
  engine::SubmitWorld(batcher, camera);
  ASSERT_EQ(batcher.batches().size(), 1u);
  const engine::DrawBatch& batch = batcher.batches()[0];
  ASSERT_TRUE(engine::DrawnAsStream(batch));
  const engine::Mesh& mesh = *engine::MeshLibrary::Get().mesh(batch.mesh);
  engine::DirectionalLight light;
  light.direction = Vector3::down();  // straight onto the arrowhead's face
  const Vector3 eye = camera->transform().position();
  std::vector<engine::ColoredVertex> out;
  engine::StreamBatch(batch, batcher.instances(), eye, light, out);
  ASSERT_EQ(out.size(), static_cast<size_t>(batch.instanceCount) * mesh.indices().size());
  for (uint32_t i = 0; i < batch.instanceCount; ++i) {
    const float* rows = batcher.instances()[batch.firstInstance + i].rows;
    for (size_t k = 0; k < mesh.indices().size(); ++k) {
      const engine::ColoredVertex& v = out[i * mesh.indices().size() + k];
      const Vector3 corner = mesh.vertices()[mesh.indices()[k]].position;
      // The planes are neither turned nor scaled, so a world corner is the mesh corner plus the
      // translation in the rows.
      EXPECT_NEAR(v.position.x, corner.x + rows[3], 1e-4f);
      EXPECT_NEAR(v.position.z, corner.z + rows[11], 1e-4f);
      // Lit as the mesh shader lights it: the material times ambient plus the full sun.
      EXPECT_NEAR(v.color.g, 1.0f * (light.ambient.g + light.color.g), 1e-4f);
      // Red is 0.5 in the material and green is 1.0, so a mix-up of channels or a forgotten
      // material colour would show.
      EXPECT_NEAR(v.color.r, 0.5f * (light.ambient.r + light.color.r), 1e-4f);
    }
  }
  // A handful of stand-ins stays with the instanced draw.
  engine::DrawBatch few = batch;
  // One instance below the threshold must already go back to the instanced draw.
  few.instanceCount = engine::kStreamedInstances - 1;
  EXPECT_FALSE(engine::DrawnAsStream(few));
}

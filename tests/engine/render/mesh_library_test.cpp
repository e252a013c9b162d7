// The meshes made in code: budgets, distinct skins, and every name the templates draw.
#include "engine/render/mesh_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Mesh;
using engine::MeshLibrary;

// Looks meshes up in the shared library by name and checks their geometry without drawing:
// triangle counts, index ranges, flatness. A lookup takes two steps, name to index and index to
// pointer, and an unknown name passes through as -1 and ends as null. Shapes are compared by
// vertex positions and indices alone, so two meshes that differ only in other vertex data count as
// the same.
bool SameShape(const Mesh& a, const Mesh& b) {
  if (a.vertices().size() != b.vertices().size() || a.indices() != b.indices()) return false;
  // The sizes were found equal above, so one index is in range for both vertex lists.
  for (size_t i = 0; i < a.vertices().size(); ++i)
    if (!(a.vertices()[i].position == b.vertices()[i].position)) return false;
  return true;
}

TEST(MeshLibrary, ChildPlanesStayWithinTheirTriangleBudget) {
  const MeshLibrary& library = MeshLibrary::Get();
  for (int32_t row = 0; row < MeshLibrary::kSkinRows; ++row) {
    const Mesh* child = library.mesh(library.Find(MeshLibrary::ChildPlaneName(row)));
    // This has to stop the test, not just record a failure, because the pointer is dereferenced
    // next.
    ASSERT_NE(child, nullptr) << row;
    EXPECT_GT(child->triangleCount(), 0) << row;
    EXPECT_LE(child->triangleCount(), MeshLibrary::kChildTriangleBudget) << row;
    const Mesh* host = library.mesh(library.Find(MeshLibrary::HostPlaneName(row)));
    ASSERT_NE(host, nullptr) << row;
    EXPECT_GT(host->triangleCount(), child->triangleCount()) << row;
  }
}

TEST(MeshLibrary, EverySkinRowHasItsOwnShape) {
  const MeshLibrary& library = MeshLibrary::Get();
  for (auto name : {&MeshLibrary::HostPlaneName, &MeshLibrary::ChildPlaneName}) {
    // Starting b at a + 1 visits each pair once and never compares a mesh with itself. Hosts are
    // compared with hosts and children with children, not across the two.
    for (int32_t a = 0; a < MeshLibrary::kSkinRows; ++a)
      for (int32_t b = a + 1; b < MeshLibrary::kSkinRows; ++b)
        EXPECT_FALSE(SameShape(*library.mesh(library.Find(name(a))), *library.mesh(library.Find(name(b)))))
            << name(a) << " and " << name(b);
  }
}

TEST(MeshLibrary, EveryDrawnNameResolvesToSoundTriangles) {
  const MeshLibrary& library = MeshLibrary::Get();
  std::vector<std::string> names = {"coin", "bullet", "crown", "wall", "shadow", MeshLibrary::kParticleQuad,
                                    MeshLibrary::kSpriteQuad, MeshLibrary::SpriteMeshName("catch_marker")};
  for (int32_t map = 0; map < MeshLibrary::kGroundCount; ++map) names.push_back(MeshLibrary::GroundName(map));
  for (const std::string& n : names) {
    const Mesh* mesh = library.mesh(library.Find(n));
    ASSERT_NE(mesh, nullptr) << n;
    EXPECT_GT(mesh->triangleCount(), 0) << n;
    EXPECT_GT(mesh->boundingRadius(), 0.0f) << n;
    // Indices count from zero, so one equal to the vertex count is already out of range.
    for (uint16_t i : mesh->indices()) ASSERT_LT(i, mesh->vertices().size()) << n;
  }
}

TEST(MeshLibrary, UnknownNamesAndIndicesAnswerNothing) {
  const MeshLibrary& library = MeshLibrary::Get();
  EXPECT_EQ(library.Find("plane_host_99"), -1);
  EXPECT_EQ(library.mesh(-1), nullptr);
  // The size is the first index past the end, the nearest wrong value above the valid range.
  EXPECT_EQ(library.mesh(static_cast<int32_t>(library.meshes().size())), nullptr);
}

TEST(MeshLibrary, GroundsLieInTheirOwnYZPlane) {
  // The ground template turns its disc a quarter about z, so the disc must be flat in x.
  const MeshLibrary& library = MeshLibrary::Get();
  for (int32_t map = 0; map < MeshLibrary::kGroundCount; ++map)
    for (const auto& v : library.mesh(library.Find(MeshLibrary::GroundName(map)))->vertices())
      EXPECT_FLOAT_EQ(v.position.x, 0.0f);
}

}  // namespace

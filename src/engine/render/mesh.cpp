// Mesh building.
#include "engine/render/mesh.h"

#include <algorithm>
#include <limits>

#include "engine/platform/log.h"

namespace engine {

// Grows an indexed triangle list whose bounding radius follows each added vertex. Facets and quads
// are built on the vertex and triangle calls, sharing no corners, so each face keeps its own flat
// normal.
uint16_t Mesh::AddVertex(Vector3 position, Vector3 normal, Color color) {
  if (vertices_.size() >= std::numeric_limits<uint16_t>::max()) {
    Log::Error("mesh \"" + name_ + "\": more vertices than 16-bit indices can reach");
    return 0;
  }
  vertices_.push_back({position, normal, color});
  boundingRadius_ = std::max(boundingRadius_, position.magnitude());
  return static_cast<uint16_t>(vertices_.size() - 1);
}

void Mesh::AddTriangle(uint16_t a, uint16_t b, uint16_t c) {
  const size_t n = vertices_.size();
  // One bad index drops the whole triangle, keeping the index count a multiple of three.
  if (a >= n || b >= n || c >= n) {
    Log::Warning("mesh \"" + name_ + "\": triangle refers past its vertices");
    return;
  }
  indices_.insert(indices_.end(), {a, b, c});
}

void Mesh::AddFacet(Vector3 a, Vector3 b, Vector3 c, Color color) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  // A facet with almost no area has no usable direction, so it takes up instead of dividing by a
  // near-zero length.
  n = n.magnitude() > 1e-9f ? n.normalized() : Vector3::up();
  uint16_t ia = AddVertex(a, n, color), ib = AddVertex(b, n, color), ic = AddVertex(c, n, color);
  AddTriangle(ia, ib, ic);
}

void Mesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
  AddFacet(a, b, c, color);
  AddFacet(a, c, d, color);
}

}  // namespace engine

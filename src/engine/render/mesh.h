// Mesh: triangles made in code, with a normal and a colour per vertex (the colour is
// multiplied by the material's, so one mesh can carry a two-tone look in any palette colour).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace engine {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Color color = Color::white();
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint16_t>& indices() const { return indices_; }
  int32_t triangleCount() const { return static_cast<int32_t>(indices_.size() / 3); }
  // Distance from the local origin to the farthest vertex: the culling sphere before scale.
  float boundingRadius() const { return boundingRadius_; }

  // Adds one vertex and answers its index.
  uint16_t AddVertex(Vector3 position, Vector3 normal, Color color = Color::white());
  // A triangle of existing vertices; indices past the vertex list are refused (logged).
  void AddTriangle(uint16_t a, uint16_t b, uint16_t c);
  // A flat-shaded triangle with its own three vertices and the face normal.
  void AddFacet(Vector3 a, Vector3 b, Vector3 c, Color color = Color::white());
  // A flat quad a-b-c-d (in order around its edge) as two facets.
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color = Color::white());

 private:
  std::string name_;
  std::vector<MeshVertex> vertices_;
  std::vector<uint16_t> indices_;
  float boundingRadius_ = 0.0f;
};

}  // namespace engine

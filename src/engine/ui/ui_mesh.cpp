// UI mesh building.
#include "engine/ui/ui_mesh.h"

namespace engine {

// Collects shapes into batches that each hold one texture. Both shape methods ask Batch for their
// target and index from the vertices already in it. Only the last batch can be reused, so textures
// A, B, A give three batches.
UIMeshBatch& UIMesh::Batch(const TexturePtr& texture, uint32_t revision) {
  if (batches_.empty() || batches_.back().texture != texture) {
    batches_.emplace_back();
    batches_.back().texture = texture;
  }
  batches_.back().textureRevision = revision;
  return batches_.back();
}

void UIMesh::AddQuad(const TexturePtr& texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color,
                     uint32_t revision) {
  UIMeshBatch& b = Batch(texture, revision);
  auto base = static_cast<uint32_t>(b.vertices.size());
  b.vertices.push_back({{min.x, min.y, 0}, {uvMin.x, uvMin.y}, color});
  b.vertices.push_back({{min.x, max.y, 0}, {uvMin.x, uvMax.y}, color});
  b.vertices.push_back({{max.x, max.y, 0}, {uvMax.x, uvMax.y}, color});
  b.vertices.push_back({{max.x, min.y, 0}, {uvMax.x, uvMin.y}, color});
  b.indices.insert(b.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UIMesh::AddPolygon(const TexturePtr& texture, const std::vector<Vector2>& points,
                        const std::vector<Vector2>& uvs, Color color) {
  // Checked before Batch is called, so a rejected polygon leaves no empty batch behind.
  if (points.size() < 3 || uvs.size() != points.size()) return;
  UIMeshBatch& b = Batch(texture);
  auto base = static_cast<uint32_t>(b.vertices.size());
  for (size_t i = 0; i < points.size(); ++i) b.vertices.push_back({{points[i].x, points[i].y, 0}, uvs[i], color});
  // Five points give three triangles, as offsets from base: 0 1 2, 0 2 3 and 0 3 4.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) b.indices.insert(b.indices.end(), {base, base + i, base + i + 1});
}

}  // namespace engine

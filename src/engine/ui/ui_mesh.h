// UIMesh: the geometry a graphic draws, as batches of textured, coloured triangles. Graphics
// build it in their rectangle's local space; the draw list hands it to the renderer in world
// space with the final colours.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/render/texture.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Vector2 uv;  // (0, 0) is the texture's bottom-left
  Color color;
};

// One texture's triangles. A null texture draws plain colour.
struct UIMeshBatch {
  TexturePtr texture;
  // Bumped whenever the texture's pixels change (a glyph atlas that grew), so the renderer
  // knows to upload it again.
  uint32_t textureRevision = 0;
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, three per
};

class UIMesh {
 public:
  // The batch for `texture`: the last one when it has the same texture, else a new one, so
  // that drawing order inside the graphic is kept.
  UIMeshBatch& Batch(const TexturePtr& texture, uint32_t revision = 0);
  void AddQuad(const TexturePtr& texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color,
               uint32_t revision = 0);
  // A convex polygon as a fan from its first point.
  void AddPolygon(const TexturePtr& texture, const std::vector<Vector2>& points, const std::vector<Vector2>& uvs,
                  Color color);

  const std::vector<UIMeshBatch>& batches() const { return batches_; }
  std::vector<UIMeshBatch>& batches() { return batches_; }
  bool empty() const { return batches_.empty(); }
  void Clear() { batches_.clear(); }

 private:
  std::vector<UIMeshBatch> batches_;
};

// What a graphic may need to know about where it is drawn.
struct UIMeshContext {
  float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit, for crisp text
};

}  // namespace engine

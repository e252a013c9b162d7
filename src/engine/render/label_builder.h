// LabelBuilder: lays out every enrolled TextLabel3D as glyph quads facing the camera, one run
// of textured triangles per font atlas page. GL-free; the renderer uploads the pages.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/texture.h"
#include "engine/render/world_vertices.h"
#include "engine/ui/font.h"

namespace engine {

class LabelBuilder {
 public:
  // Pixels per em the glyphs are baked at: sharp at the sizes labels reach on a phone.
  static constexpr int32_t kRasterSize = 48;
  // The dark outline around every label, as a fraction of its line height.
  static constexpr float kOutline = 0.05f;
  // The smallest height in screen pixels a label line is drawn at.
  static constexpr float kMinPixels = 13.0f;

  struct Page {
    TexturePtr texture;
    uint32_t revision = 0;
    std::vector<TexturedVertex> vertices;
  };

  explicit LabelBuilder(FontPtr font) : font_(std::move(font)) {}
  void Update(const ViewAxes& view);
  const std::vector<Page>& pages() const { return pages_; }

 private:
  FontPtr font_;
  std::vector<Page> pages_;
};

}  // namespace engine

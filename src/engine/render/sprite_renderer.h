// SpriteRenderer: a sprite drawn in the world with a tint colour (ground marks, markers). The
// world renderer draws it as a flat shape in its object's x-z plane, the shape named after the
// sprite (MeshLibrary::SpriteMeshName) or a plain quad.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer(RendererKind::Sprite) {}

  Color color() const { return color_; }
  void color(Color c) { color_ = c; }
  // The sprite by name (an atlas region of the renderer); empty draws nothing.
  const std::string& sprite() const { return sprite_; }
  void sprite(std::string name) { sprite_ = std::move(name); }
  int32_t sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int32_t order) { sortingOrder_ = order; }

 private:
  Color color_ = Color::white();
  std::string sprite_;
  int32_t sortingOrder_ = 0;
};

}  // namespace engine

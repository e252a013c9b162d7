// TextLabel3D: a line of text in the world, centred on its object and turned to face the
// main camera when drawn (the engine's font, glyphs from its atlas). Data only.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

class TextLabel3D : public Renderer {
 public:
  TextLabel3D() : Renderer(RendererKind::Label) {}

  std::string text;
  Color color = Color::white();
  float fontSize = 10.0f;
  // World units per line for each unit of font size, as a text mesh's character size: the
  // game's labels give sizes of a few units and expect a line a fraction of a ship long.
  float characterSize = 0.25f;

  float lineHeight() const { return fontSize * characterSize; }
};

}  // namespace engine

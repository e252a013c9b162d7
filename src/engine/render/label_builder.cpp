// Glyph layout of the 3-D labels.
#include "engine/render/label_builder.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/text3d.h"
#include "engine/ui/utf8.h"

namespace engine {

void LabelBuilder::Update(const ViewAxes& view) {
  for (Page& p : pages_) p.vertices.clear();
  if (!font_) return;
  const float raster = static_cast<float>(kRasterSize);
  for (Renderer* r : Renderer::Enrolled(RendererKind::Label)) {
    auto* label = static_cast<TextLabel3D*>(r);
    if (label->text.empty() || !(label->lineHeight() > 0.0f)) continue;
    std::u32string text;
    for (size_t i = 0; i < label->text.size();) text.push_back(utf8::Next(label->text, i));
    const Vector3 centre = label->transform().position();
    // A label never shrinks below kMinPixels tall on screen, so a name stays readable as the
    // camera pulls back; closer in it keeps its own world size.
    float lineHeight = label->lineHeight();
    if (view.pixelsPerUnit > 0) {
      const float pixels = lineHeight * view.pixelsPerUnit / std::max(Vector3::Distance(view.eye, centre), 1e-3f);
      if (pixels < kMinPixels) lineHeight *= kMinPixels / std::max(pixels, 1e-6f);
    }
    // World units per pixel of the baked glyphs.
    const float scale = lineHeight / std::max(1.0f, font_->lineHeight(raster));
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
      width += font_->Advance(text[i], raster);
      if (i + 1 < text.size()) width += font_->Kerning(text[i], text[i + 1], raster);
    }
    const float baseline = -(font_->ascent(raster) + font_->descent(raster)) * 0.5f;
    // A dark outline first (four offset copies), then the glyphs in the label's colour over it:
    // a name reads on the sky and on every ground whatever its colour.
    const float o = lineHeight * kOutline;
    const Vector2 offsets[] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {0, 0}};
    const Color outline{0.04f, 0.05f, 0.08f, label->color.a * 0.85f};
    for (const Vector2 off : offsets) {
      const bool fill = off.x == 0.0f && off.y == 0.0f;
      const Color c = fill ? label->color : outline;
      // Centred on the object, the baseline a little below the middle of the line.
      float pen = -width * 0.5f;
      for (size_t i = 0; i < text.size(); ++i) {
        Font::GlyphImage g = font_->Glyph(text[i], kRasterSize);
        if (g.texture) {
          Page* page = nullptr;
          for (Page& p : pages_)
            if (p.texture == g.texture) page = &p;
          if (!page) page = &pages_.emplace_back(Page{g.texture, 0, {}});
          page->revision = g.revision;
          const float x0 = (pen + g.offset.x) * scale + off.x, x1 = (pen + g.offset.x + g.size.x) * scale + off.x;
          const float y0 = (baseline + g.offset.y) * scale + off.y, y1 = (baseline + g.offset.y + g.size.y) * scale + off.y;
          auto at = [&](float x, float y) { return centre + view.right * x + view.up * y; };
          TexturedVertex a{at(x0, y0), {g.uvMin.x, g.uvMin.y}, c}, b{at(x1, y0), {g.uvMax.x, g.uvMin.y}, c};
          TexturedVertex cc{at(x1, y1), {g.uvMax.x, g.uvMax.y}, c}, d{at(x0, y1), {g.uvMin.x, g.uvMax.y}, c};
          page->vertices.insert(page->vertices.end(), {a, b, cc, a, cc, d});
        }
        pen += font_->Advance(text[i], raster);
        if (i + 1 < text.size()) pen += font_->Kerning(text[i], text[i + 1], raster);
      }
    }
  }
}

}  // namespace engine

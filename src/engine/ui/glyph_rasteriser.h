// GlyphRasteriser: what Font asks of a font engine. It opens faces of font files; a face maps
// characters to glyphs, gives metrics and kerning for an em of one pixel, and renders a glyph's
// coverage at a raster size. Two engines exist: stb_truetype (unhinted, kerning from the `kern`
// table; the web build's) and FreeType with HarfBuzz (hinted glyphs, kerning from shaping; the
// desktop's when built with SKYHULL_FREETYPE). Font keeps the atlas and the draw path either way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Line metrics for an em of one pixel: multiply by the font size. Descent is negative.
struct FaceMetrics {
  float ascent = 0, descent = 0, lineGap = 0;
};

// A glyph's coverage (0 to 255), rows from the top, and where its top-left pixel sits from the
// pen on the baseline: `left` pixels to the right, `top` pixels above (y up).
struct GlyphBitmap {
  int32_t width = 0, height = 0;
  int32_t left = 0, top = 0;
  std::vector<unsigned char> coverage;
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  // 0 when the face has no glyph for the character (glyph 0 is the missing-glyph box).
  virtual uint32_t GlyphIndex(char32_t c) const = 0;
  virtual FaceMetrics metrics() const = 0;
  // Per pixel of em, unhinted, so that text measures the same at every raster size.
  virtual float Advance(uint32_t glyph) const = 0;
  // The change to the left character's advance when the right one follows it, per pixel of em.
  virtual float Kerning(char32_t left, char32_t right) const = 0;
  // The glyph at `rasterSize` pixels per em; empty for a glyph with no pixels.
  virtual GlyphBitmap Render(uint32_t glyph, int32_t rasterSize) const = 0;
};

class GlyphRasteriser {
 public:
  virtual ~GlyphRasteriser() = default;
  virtual std::string_view name() const = 0;
  // Face `faceIndex` of a font file's bytes (the face keeps them); null with the reason in
  // `error` when they are no font this engine reads.
  virtual std::unique_ptr<FontFace> Open(std::vector<unsigned char> data, int faceIndex, std::string& error) const = 0;

  // The build's choice: FreeType when it was built in, stb_truetype otherwise.
  static const GlyphRasteriser& Default();
  static const GlyphRasteriser& Stb();
  // Null in a build without FreeType.
  static const GlyphRasteriser* FreeType();
};

}  // namespace engine

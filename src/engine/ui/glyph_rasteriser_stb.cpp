// The stb_truetype rasteriser (its code is compiled into libstb): unhinted glyphs and the
// `kern` table's pairs. Every build has it; the web build draws with it.
#include <stb/stb_truetype.h>

#include "engine/ui/glyph_rasteriser.h"

namespace engine {

namespace {
// Opening a font moves its bytes into a face, which stb_truetype then reads in place for every
// look-up. Init has to succeed before any other method is called, and Open hands out a face only
// when it has. Measurements come back in font units and are multiplied by one shared scale, which
// Render multiplies again by the raster size.
class StbFace final : public FontFace {
 public:
  bool Init(std::vector<unsigned char> data, int faceIndex) {
    data_ = std::move(data);
    // Empty data gets the same -1 that stb returns for a face index the file lacks, so one test
    // rejects both.
    int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), faceIndex);
    if (offset < 0 || !stbtt_InitFont(&info_, data_.data(), offset)) return false;
    // With 2048 units per em this is 1/2048, so an advance of 1024 units becomes 0.5.
    emScale_ = stbtt_ScaleForMappingEmToPixels(&info_, 1.0f);
    return true;
  }

  uint32_t GlyphIndex(char32_t c) const override {
    return static_cast<uint32_t>(stbtt_FindGlyphIndex(&info_, static_cast<int>(c)));
  }

  FaceMetrics metrics() const override {
    int a, d, gap;
    stbtt_GetFontVMetrics(&info_, &a, &d, &gap);
    return {static_cast<float>(a) * emScale_, static_cast<float>(d) * emScale_, static_cast<float>(gap) * emScale_};
  }

  float Advance(uint32_t glyph) const override {
    int advance, bearing;
    stbtt_GetGlyphHMetrics(&info_, static_cast<int>(glyph), &advance, &bearing);
    return static_cast<float>(advance) * emScale_;
  }

  float Kerning(char32_t left, char32_t right) const override {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(left), static_cast<int>(right))) *
           emScale_;
  }

  GlyphBitmap Render(uint32_t glyph, int32_t rasterSize) const override {
    float scale = emScale_ * static_cast<float>(rasterSize);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info_, static_cast<int>(glyph), scale, scale, &x0, &y0, &x1, &y1);
    GlyphBitmap b;
    // A glyph without an outline, such as a space, has an empty box and leaves the bitmap at zero
    // size.
    if (x1 <= x0 || y1 <= y0) return b;
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.left = x0;
    b.top = -y0;  // stb's boxes run y down
    b.coverage.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    // The stride equals the width, so rows are packed without gaps, and the scale must match the
    // box's or the glyph would not fit.
    stbtt_MakeGlyphBitmap(&info_, b.coverage.data(), b.width, b.height, b.width, scale, scale, static_cast<int>(glyph));
    return b;
  }

 private:
  // info_ points into these bytes, so they must stay unchanged after Init.
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
  float emScale_ = 0;  // font units to pixels for a one-pixel em
};

class StbRasteriser final : public GlyphRasteriser {
 public:
  std::string_view name() const override { return "stb_truetype"; }
  std::unique_ptr<FontFace> Open(std::vector<unsigned char> data, int faceIndex, std::string& error) const override {
    auto face = std::make_unique<StbFace>();
    if (face->Init(std::move(data), faceIndex)) return face;
    error = "not a usable TrueType font";
    return nullptr;
  }
};
}  // namespace

const GlyphRasteriser& GlyphRasteriser::Stb() {
  static const StbRasteriser stb;
  return stb;
}

}  // namespace engine

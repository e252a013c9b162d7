// The FreeType rasteriser with HarfBuzz shaping: glyphs hinted to the pixel grid (light hinting,
// which snaps heights and keeps the unhinted advances that layout measures with) and kerning as
// shaping gives it, from GPOS or the `kern` table. Built only with SKYHULL_FREETYPE.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <hb.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "engine/ui/glyph_rasteriser.h"

namespace engine {

namespace {
class FreeTypeFace final : public FontFace {
 public:
  FreeTypeFace() = default;
  FreeTypeFace(const FreeTypeFace&) = delete;
  ~FreeTypeFace() override {
    if (font_) hb_font_destroy(font_);
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }

  bool Init(std::vector<unsigned char> data, int faceIndex) {
    data_ = std::move(data);
    if (data_.empty() || faceIndex < 0 || FT_Init_FreeType(&library_) != 0) return false;
    if (FT_New_Memory_Face(library_, data_.data(), static_cast<FT_Long>(data_.size()), faceIndex, &face_) != 0) return false;
    if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) return false;
    emScale_ = 1.0f / static_cast<float>(face_->units_per_EM);
    // HarfBuzz reads the same bytes; its font works in font units (its default scale).
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data_.data()), static_cast<unsigned>(data_.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    font_ = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return true;
  }

  uint32_t GlyphIndex(char32_t c) const override { return FT_Get_Char_Index(face_, static_cast<FT_ULong>(c)); }

  FaceMetrics metrics() const override {
    float a = static_cast<float>(face_->ascender), d = static_cast<float>(face_->descender);
    return {a * emScale_, d * emScale_, (static_cast<float>(face_->height) - (a - d)) * emScale_};
  }

  float Advance(uint32_t glyph) const override {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return static_cast<float>(advance) * emScale_;
  }

  float Kerning(char32_t left, char32_t right) const override {
    uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    float kerning = 0;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(&left), 1, 0, 1);
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(&right), 1, 0, 1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font_, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Two glyphs in logical order (a ligature or a right-to-left pair is not a kern pair): the
    // first one's shaped advance against its own.
    if (count == 2 && info[0].cluster == 0 && hb_buffer_get_direction(buffer) == HB_DIRECTION_LTR)
      kerning = static_cast<float>(pos[0].x_advance - hb_font_get_glyph_h_advance(font_, info[0].codepoint)) * emScale_;
    hb_buffer_destroy(buffer);
    kerning_[key] = kerning;
    return kerning;
  }

  GlyphBitmap Render(uint32_t glyph, int32_t rasterSize) const override {
    GlyphBitmap b;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(rasterSize)) != 0) return b;
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER) != 0) return b;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return b;
    b.width = static_cast<int32_t>(bitmap.width);
    b.height = static_cast<int32_t>(bitmap.rows);
    b.left = slot->bitmap_left;
    b.top = slot->bitmap_top;
    b.coverage.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    // A negative pitch means the rows are stored from the bottom up.
    const int pitch = bitmap.pitch;
    for (int32_t r = 0; r < b.height; ++r) {
      const unsigned char* row = pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(r) * pitch
                                            : bitmap.buffer + static_cast<ptrdiff_t>(b.height - 1 - r) * -pitch;
      std::copy(row, row + b.width, b.coverage.begin() + static_cast<ptrdiff_t>(r) * b.width);
    }
    return b;
  }

 private:
  std::vector<unsigned char> data_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;  // its size is set by each Render
  hb_font_t* font_ = nullptr;
  float emScale_ = 0;
  mutable std::unordered_map<uint64_t, float> kerning_;  // per pair of characters
};

class FreeTypeRasteriser final : public GlyphRasteriser {
 public:
  std::string_view name() const override { return "FreeType"; }
  std::unique_ptr<FontFace> Open(std::vector<unsigned char> data, int faceIndex, std::string& error) const override {
    auto face = std::make_unique<FreeTypeFace>();
    if (face->Init(std::move(data), faceIndex)) return face;
    error = "not a usable TrueType font";
    return nullptr;
  }
};
}  // namespace

const GlyphRasteriser& FreeTypeGlyphRasteriser() {
  static const FreeTypeRasteriser freeType;
  return freeType;
}

}  // namespace engine

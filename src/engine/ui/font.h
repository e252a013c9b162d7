// Font: metrics and glyph images from TrueType faces, read by a GlyphRasteriser (FreeType with
// HarfBuzz on the desktop, stb_truetype on the web) and found on the system through fontconfig,
// so text measures the same headless and windowed. A font may hold fallback faces
// for characters its first face lacks (CJK). With no usable face at all it falls back to
// estimated metrics, with a warning, and draws no glyphs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/vector.h"
#include "engine/render/texture.h"
#include "engine/ui/glyph_rasteriser.h"

namespace engine {

class Font {
 public:
  // A glyph rendered into an atlas page. `offset` is the bitmap's bottom-left from the pen on
  // the baseline, `size` its extent, both in pixels of the raster size asked for (y up).
  struct GlyphImage {
    TexturePtr texture;  // null for a glyph with no pixels (a space) or no face
    uint32_t revision = 0;
    Vector2 uvMin, uvMax;
    Vector2 offset, size;
  };

  Font();
  ~Font();
  Font(const Font&) = delete;

  // "sans-serif" with a "sans-serif:lang=zh-cn" fallback, loaded once per process.
  static std::shared_ptr<Font> Default();
  // The faces of these files (path, face index), first one first, read by `rasteriser`; a file
  // that cannot be read is skipped with a warning.
  static std::shared_ptr<Font> FromFiles(const std::vector<std::pair<std::string, int>>& files,
                                         const GlyphRasteriser& rasteriser = GlyphRasteriser::Default());
  // The file fontconfig matches for a pattern such as "sans-serif"; false when none.
  static bool FindSystemFont(const std::string& pattern, std::string& path, int& faceIndex);

  // No face loaded: the metrics are estimates.
  bool approximate() const { return faces_.empty(); }
  size_t faceCount() const { return faces_.size(); }

  // Metrics for an em of `size` pixels. Descent is negative (below the baseline).
  float ascent(float size) const;
  float descent(float size) const;
  float lineHeight(float size) const;
  float Advance(char32_t c, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  // Whether a face of this font has the character.
  bool HasGlyph(char32_t c) const;

  // The glyph at `rasterSize` pixels per em (1 to 256), baked on first use.
  GlyphImage Glyph(char32_t c, int32_t rasterSize);

 private:
  struct Page;
  struct Atlas;
  struct Lookup {
    int32_t face = -1;  // -1: no face has it
    uint32_t glyph = 0;
  };

  Lookup Find(char32_t c) const;
  bool AddFace(const std::string& path, int faceIndex, const GlyphRasteriser& rasteriser);

  std::vector<std::unique_ptr<FontFace>> faces_;
  FaceMetrics metrics_;  // the first face's
  mutable std::unordered_map<char32_t, Lookup> lookups_;
  mutable std::unordered_map<char32_t, float> advances_;  // per pixel of em
  std::map<int32_t, std::unique_ptr<Atlas>> atlases_;      // by raster size
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine

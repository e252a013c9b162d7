// Font faces through a GlyphRasteriser, the look-ups of font_match.h and glyph atlases: shelves
// packed into 512-pixel pages, one set of pages per raster size.
#include "engine/ui/font.h"
#include "engine/ui/font_match.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/platform/log.h"

namespace engine {

namespace {
constexpr int32_t kPageSize = 512;
// Blank pixels on each side of a glyph, so filtered sampling at its edge does not pick up a
// neighbour.
constexpr int32_t kPadding = 1;
constexpr int32_t kMaxRaster = 256;

// Estimates for a font with no face: about what a sans-serif measures.
constexpr float kApproxAscent = 0.93f, kApproxDescent = -0.24f, kApproxAdvance = 0.55f, kApproxWide = 1.0f;

// A coarse cut at the start of the CJK radicals block, used for estimated advances alone.
bool IsWide(char32_t c) { return c >= 0x2E80; }
}  // namespace

// Glyphs fill a shelf from left to right and shelves stack upwards. shelfX is the next free
// column, shelfY the shelf's bottom, and shelfHeight its tallest glyph so far, padding included.
// revision goes up with each glyph baked, which shows that the pixels have changed.
struct Font::Page {
  TexturePtr texture;
  uint32_t revision = 0;
  int32_t shelfX = 0, shelfY = 0, shelfHeight = 0;
};

struct Font::Atlas {
  std::vector<Page> pages;
  std::unordered_map<char32_t, std::pair<GlyphImage, int32_t>> glyphs;  // image and page index
};

// Defined here, where Atlas is complete: the unique_ptr members cannot be destroyed from the
// header, which just declares it.
Font::Font() = default;
Font::~Font() = default;


bool Font::FindSystemFont(const std::string& pattern, std::string& path, int& faceIndex) {
  auto found = MatchFonts({pattern});
  if (found.empty()) return false;
  path = found[0].first;
  faceIndex = found[0].second;
  return true;
}

bool Font::AddFace(const std::string& path, int faceIndex, const GlyphRasteriser& rasteriser) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("font \"" + path + "\" cannot be read");
    return false;
  }
  std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  std::unique_ptr<FontFace> face = rasteriser.Open(std::move(data), faceIndex, error);
  if (!face) {
    Log::Warning("font \"" + path + "\" (face " + std::to_string(faceIndex) + ") is " + error);
    return false;
  }
  // The first face that loads sets the line metrics, so if the first file is skipped, the next
  // good one decides them.
  if (faces_.empty()) metrics_ = face->metrics();
  faces_.push_back(std::move(face));
  return true;
}

std::shared_ptr<Font> Font::FromFiles(const std::vector<std::pair<std::string, int>>& files,
                                      const GlyphRasteriser& rasteriser) {
  auto font = std::make_shared<Font>();
  // A failed file does not stop the rest, and the result is non-null even with no face at all;
  // approximate() tells that case.
  for (const auto& [path, index] : files) font->AddFace(path, index, rasteriser);
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    std::vector<std::pair<std::string, int>> files;
    // Both patterns may match the same file and face, which is then loaded once.
    for (const auto& f : MatchFonts({"sans-serif", "sans-serif:lang=zh-cn"}))
      if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
    auto f = FromFiles(files);
    if (f->approximate()) Log::Warning("no system font found: text uses estimated metrics and draws no glyphs");
    return f;
  }();
  return font;
}

// The earliest face with the character wins; glyph index 0 is the missing glyph. Misses are cached
// too, and AddFace does not clear them, so all faces must be in place before the first look-up, as
// FromFiles ensures.
Font::Lookup Font::Find(char32_t c) const {
  auto it = lookups_.find(c);
  if (it != lookups_.end()) return it->second;
  Lookup l;
  for (size_t i = 0; i < faces_.size(); ++i) {
    uint32_t g = faces_[i]->GlyphIndex(c);
    if (g != 0) {
      l = {static_cast<int32_t>(i), g};
      break;
    }
  }
  lookups_[c] = l;
  return l;
}

bool Font::HasGlyph(char32_t c) const { return Find(c).face >= 0; }

float Font::ascent(float size) const {
  if (faces_.empty()) return kApproxAscent * size;
  return metrics_.ascent * size;
}

float Font::descent(float size) const {
  if (faces_.empty()) return kApproxDescent * size;
  return metrics_.descent * size;
}

float Font::lineHeight(float size) const {
  if (faces_.empty()) return (kApproxAscent - kApproxDescent) * size;
  // Descent is negative, so subtracting it adds its depth. The estimates above give 0.93 + 0.24 =
  // 1.17 em, or 23.4 pixels at size 20.
  return (metrics_.ascent - metrics_.descent + metrics_.lineGap) * size;
}

float Font::Advance(char32_t c, float size) const {
  auto it = advances_.find(c);
  if (it != advances_.end()) return it->second * size;
  float perPixel;
  Lookup l = Find(c);
  if (l.face < 0 && faces_.empty()) {
    perPixel = c == U' ' ? 0.3f : (IsWide(c) ? kApproxWide : kApproxAdvance);
  } else {
    // A character no face has draws the first face's missing-glyph box, and advances as it.
    const FontFace& f = *faces_[static_cast<size_t>(std::max(l.face, 0))];
    perPixel = f.Advance(l.face < 0 ? 0 : l.glyph);
  }
  // Stored per pixel of em, so one entry serves every size: 0.55 gives 11 pixels at size 20.
  advances_[c] = perPixel;
  return perPixel * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  Lookup a = Find(left), b = Find(right);
  // Kerning pairs exist within one face, so a pair split between a face and its fallback gets
  // none.
  if (a.face < 0 || a.face != b.face) return 0;
  return faces_[static_cast<size_t>(a.face)]->Kerning(left, right) * size;
}

Font::GlyphImage Font::Glyph(char32_t c, int32_t rasterSize) {
  // Offset and size come back in pixels of the clamped size: a request for 300 is baked at 256,
  // and the caller has to scale from that.
  rasterSize = std::clamp(rasterSize, 1, kMaxRaster);
  if (faces_.empty()) return {};
  auto& atlas = atlases_[rasterSize];
  if (!atlas) atlas = std::make_unique<Atlas>();
  if (auto it = atlas->glyphs.find(c); it != atlas->glyphs.end()) {
    GlyphImage g = it->second.first;
    // The page may have taken more glyphs since this one was cached, so the stored revision can be
    // out of date.
    if (g.texture) g.revision = atlas->pages[static_cast<size_t>(it->second.second)].revision;
    return g;
  }

  Lookup l = Find(c);
  const FontFace& f = *faces_[static_cast<size_t>(std::max(l.face, 0))];
  GlyphBitmap bitmap = f.Render(l.face < 0 ? 0 : l.glyph, rasterSize);
  int w = bitmap.width, h = bitmap.height;
  GlyphImage img;
  int32_t pageIndex = -1;
  if (w > 0 && h > 0 && w + 2 * kPadding <= kPageSize && h + 2 * kPadding <= kPageSize) {
    // Next shelf when this row is full, next page when the page is.
    if (atlas->pages.empty()) atlas->pages.push_back({std::make_shared<Texture2D>(kPageSize, kPageSize)});
    Page* page = &atlas->pages.back();
    // At shelfX 500 a glyph 20 wide needs 500 + 20 + 2 = 522 columns, more than 512, and opens a
    // new shelf. The page check comes after this because it depends on the moved shelfY.
    if (page->shelfX + w + 2 * kPadding > kPageSize) {
      page->shelfY += page->shelfHeight;
      page->shelfX = 0;
      page->shelfHeight = 0;
    }
    if (page->shelfY + h + 2 * kPadding > kPageSize) {
      atlas->pages.push_back({std::make_shared<Texture2D>(kPageSize, kPageSize)});
      // push_back may move the pages in memory, so the old pointer must not be used any more.
      page = &atlas->pages.back();
    }
    int px = page->shelfX + kPadding, py = page->shelfY + kPadding;
    // The bitmap's rows run top down; the texture's run from the bottom.
    for (int r = 0; r < h; ++r)
      for (int k = 0; k < w; ++k) {
        float a = static_cast<float>(bitmap.coverage[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(k)]) / 255.0f;
        // With h = 10, bitmap row 0 lands on py + 9 and row 9 on py. The colour is plain white,
        // with the coverage in alpha.
        page->texture->SetPixel(px + k, py + (h - 1 - r), Color(1, 1, 1, a));
      }
    page->shelfX += w + 2 * kPadding;
    page->shelfHeight = std::max(page->shelfHeight, h + 2 * kPadding);
    ++page->revision;
    auto fs = static_cast<float>(kPageSize);
    img.texture = page->texture;
    img.revision = page->revision;
    img.uvMin = {static_cast<float>(px) / fs, static_cast<float>(py) / fs};
    img.uvMax = {static_cast<float>(px + w) / fs, static_cast<float>(py + h) / fs};
    // top is the height of the bitmap's upper edge above the baseline, so top - h is its lower
    // edge: top 8 and height 10 give -2, two pixels below the baseline.
    img.offset = {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top - h)};
    img.size = {static_cast<float>(w), static_cast<float>(h)};
    pageIndex = static_cast<int32_t>(atlas->pages.size() - 1);
  }
  // Glyphs without pixels, or too large for a page, are cached as well, with a null texture and
  // page -1, so they are not rendered again.
  atlas->glyphs[c] = {img, pageIndex};
  return img;
}

}  // namespace engine

// The build's choice of glyph rasteriser.
#include "engine/ui/glyph_rasteriser.h"

namespace engine {

#if SKYHULL_HAS_FREETYPE
// The build flag decides whether FreeType returns an engine or null, and Default turns that null
// into Stb's, so it can return a reference.
const GlyphRasteriser& FreeTypeGlyphRasteriser();  // glyph_rasteriser_freetype.cpp
#endif

const GlyphRasteriser* GlyphRasteriser::FreeType() {
#if SKYHULL_HAS_FREETYPE
  return &FreeTypeGlyphRasteriser();
#else
  return nullptr;
#endif
}

const GlyphRasteriser& GlyphRasteriser::Default() {
  const GlyphRasteriser* freeType = FreeType();
  return freeType ? *freeType : Stb();
}

}  // namespace engine

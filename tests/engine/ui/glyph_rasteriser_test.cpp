// GlyphRasteriser: every rasteriser the build has passes the same cases, through Font and the
// text layout, on DejaVu Sans with WenQuanYi Micro Hei as the CJK fallback.
#include "engine/ui/glyph_rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

using namespace engine;

namespace {
const std::pair<std::string, int> kLatin{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0};
const std::pair<std::string, int> kCjk{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0};

std::vector<const GlyphRasteriser*> Rasterisers() {
  std::vector<const GlyphRasteriser*> all{&GlyphRasteriser::Stb()};
  if (const GlyphRasteriser* freeType = GlyphRasteriser::FreeType()) all.push_back(freeType);
  return all;
}

float LaidWidth(const Font& font, const std::string& text, float size) {
  TextLayoutSettings s;
  s.font = &font;
  s.fontSize = size;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  TextRun run;
  run.text = text;
  return LayoutText({run}, s).width;
}

// The strongest coverage in a bitmap row (0 to 1).
float RowInk(const GlyphBitmap& b, int32_t row) {
  auto begin = b.coverage.begin() + static_cast<ptrdiff_t>(row) * b.width;
  return static_cast<float>(*std::max_element(begin, begin + b.width)) / 255.0f;
}

class GlyphRasteriserTest : public ::testing::TestWithParam<const GlyphRasteriser*> {
 protected:
  const GlyphRasteriser& rasteriser() const { return *GetParam(); }
  FontPtr font = Font::FromFiles({kLatin, kCjk}, *GetParam());
};
}  // namespace

TEST_P(GlyphRasteriserTest, MetricsAndGlyphBoxesAreThoseOfTheFace) {
  ASSERT_EQ(font->faceCount(), 2u);
  EXPECT_NEAR(font->ascent(100), 92.8f, 1.0f);
  EXPECT_NEAR(font->descent(100), -23.6f, 1.0f);
  EXPECT_GE(font->lineHeight(100), font->ascent(100) - font->descent(100));
  EXPECT_NEAR(font->Advance(U'A', 100), 68.4f, 0.5f);
  EXPECT_LT(font->Advance(U'i', 100), font->Advance(U'W', 100));
  EXPECT_GT(font->Advance(U' ', 100), 0.0f);

  // A capital sits on the baseline and stands about its cap height; a g hangs below.
  Font::GlyphImage a = font->Glyph(U'A', 40), g = font->Glyph(U'g', 40);
  ASSERT_NE(a.texture, nullptr);
  EXPECT_NEAR(a.offset.y, 0.0f, 1.0f);
  EXPECT_NEAR(a.size.y, 0.729f * 40, 1.5f);
  EXPECT_NEAR(a.size.x, 0.68f * 40, 2.0f);
  EXPECT_LT(g.offset.y, -0.15f * 40);
  EXPECT_EQ(font->Glyph(U' ', 40).texture, nullptr) << "a space has no pixels";
}

TEST_P(GlyphRasteriserTest, KerningNarrowsAV) {
  float kerning = font->Kerning(U'A', U'V', 100);
  EXPECT_LT(kerning, -2.0f) << rasteriser().name();
  EXPECT_EQ(font->Kerning(U'H', U'H', 100), 0.0f) << "no pair for straight stems";
  float apart = LaidWidth(*font, "A", 20) + LaidWidth(*font, "V", 20);
  EXPECT_NEAR(LaidWidth(*font, "AV", 20), apart + kerning / 5, 1e-3f) << "the layout applies the pair";
}

TEST_P(GlyphRasteriserTest, CjkCharactersComeFromTheFallbackFace) {
  EXPECT_TRUE(font->HasGlyph(U'名'));
  EXPECT_FALSE(Font::FromFiles({kLatin}, rasteriser())->HasGlyph(U'名')) << "DejaVu has no Han";
  EXPECT_NEAR(font->Advance(U'名', 20), 20.0f, 1.0f) << "a full-width character advances an em";
  EXPECT_EQ(font->Kerning(U'A', U'名', 20), 0.0f) << "no pairs across faces";
  Font::GlyphImage han = font->Glyph(U'名', 32);
  ASSERT_NE(han.texture, nullptr);
  EXPECT_GT(han.size.x, 20);
  EXPECT_GT(han.size.y, 20);
  float ink = 0;
  for (float u = han.uvMin.x; u < han.uvMax.x; u += 1.0f / 512)
    for (float v = han.uvMin.y; v < han.uvMax.y; v += 1.0f / 512) ink = std::max(ink, han.texture->GetPixelBilinear(u, v).a);
  EXPECT_GT(ink, 0.9f);
}

TEST_P(GlyphRasteriserTest, RejectsBytesThatAreNoFont) {
  std::string error;
  EXPECT_EQ(rasteriser().Open({}, 0, error), nullptr);
  EXPECT_EQ(rasteriser().Open(std::vector<unsigned char>(64, 7), 0, error), nullptr);
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Each, GlyphRasteriserTest, ::testing::ValuesIn(Rasterisers()),
                         [](const auto& info) { return std::string(info.param->name() == "FreeType" ? "FreeType" : "Stb"); });

// Both engines measure text alike, so a layout does not move when the build switches engine.
TEST(GlyphRasteriser, EnginesMeasureTextAlike) {
  const GlyphRasteriser* freeType = GlyphRasteriser::FreeType();
  if (!freeType) GTEST_SKIP() << "built without FreeType";
  FontPtr stb = Font::FromFiles({kLatin}, GlyphRasteriser::Stb()), ft = Font::FromFiles({kLatin}, *freeType);
  EXPECT_NEAR(ft->ascent(50), stb->ascent(50), 1e-3f);
  EXPECT_NEAR(ft->descent(50), stb->descent(50), 1e-3f);
  EXPECT_NEAR(ft->lineHeight(50), stb->lineHeight(50), 1e-3f);
  for (char32_t c : std::u32string(U"Skyhull 0123456789 Level"))
    EXPECT_NEAR(ft->Advance(c, 50), stb->Advance(c, 50), 1e-3f) << static_cast<uint32_t>(c);
}

// At HUD sizes FreeType snaps the cap height to whole pixels, so the top of an H is as dark as its
// stems where unhinted rendering leaves a partial row.
TEST(GlyphRasteriser, FreeTypeHintsCapsToThePixelGrid) {
  const GlyphRasteriser* freeType = GlyphRasteriser::FreeType();
  if (!freeType) GTEST_SKIP() << "built without FreeType";
  std::string error;
  auto read = [&](const GlyphRasteriser& r) {
    std::ifstream in(kLatin.first, std::ios::binary);
    return r.Open({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, 0, error);
  };
  auto hinted = read(*freeType), unhinted = read(GlyphRasteriser::Stb());
  ASSERT_TRUE(hinted && unhinted) << error;
  uint32_t h = hinted->GlyphIndex(U'H');
  int softUnhinted = 0;
  for (int32_t size = 11; size <= 18; ++size) {
    GlyphBitmap crisp = hinted->Render(h, size), soft = unhinted->Render(unhinted->GlyphIndex(U'H'), size);
    ASSERT_GT(crisp.height, 0);
    // The stems' rows between the bars are covered top to bottom; the outer rows match them.
    float stem = RowInk(crisp, crisp.height / 4);
    EXPECT_GT(RowInk(crisp, 0), 0.95f * stem) << size << " px: top row";
    EXPECT_GT(RowInk(crisp, crisp.height - 1), 0.95f * stem) << size << " px: bottom row";
    if (RowInk(soft, 0) < 0.7f * RowInk(soft, soft.height / 4)) ++softUnhinted;
  }
  EXPECT_GE(softUnhinted, 3) << "the unhinted top rows are mostly partial";
}

// Font: faces from files, and the estimated metrics when there is no usable face.
#include "engine/ui/font.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace engine;

TEST(Font, WithoutAFaceEstimatesMetricsAndDrawsNothing) {
  skyhull_test::LogCapture logs;
  // The two paths fail at different stages: the first cannot be opened, the second can be read but
  // does not parse as a font. Each leaves its own log message, and a usable font object still
  // comes back.
  FontPtr f = Font::FromFiles({{"/nonexistent/font.ttf", 0}, {"/etc/hostname", 0}});
  EXPECT_TRUE(f->approximate());
  EXPECT_TRUE(logs.Contains("cannot be read"));
  EXPECT_TRUE(logs.Contains("not a usable TrueType font"));
  EXPECT_GT(f->Advance(U'a', 20), 0);
  EXPECT_GT(f->Advance(U'名', 20), f->Advance(U'a', 20));
  EXPECT_GT(f->lineHeight(20), f->ascent(20));
  EXPECT_LT(f->descent(20), 0);
  EXPECT_EQ(f->Glyph(U'a', 20).texture, nullptr);
}

TEST(Font, SystemFontBakesGlyphsIntoAnAtlas) {
  std::string path;
  int index = 0;
  ASSERT_TRUE(Font::FindSystemFont("sans-serif", path, index));
  FontPtr f = Font::FromFiles({{path, index}});
  ASSERT_EQ(f->faceCount(), 1u);
  // A is asked for twice before B. The declarators run left to right, so the second A must reuse
  // the first bake, and B must land later on the same page.
  Font::GlyphImage a = f->Glyph(U'A', 32), again = f->Glyph(U'A', 32), b = f->Glyph(U'B', 32);
  ASSERT_NE(a.texture, nullptr);
  EXPECT_EQ(again.uvMin, a.uvMin) << "baked once";
  EXPECT_EQ(b.texture, a.texture);
  EXPECT_GT(b.revision, a.revision) << "the page changed when B was added";
  EXPECT_GT(a.size.y, 15);
  EXPECT_EQ(f->Glyph(U' ', 32).texture, nullptr) << "a space has no pixels";
  // Some pixel inside A's box is inked.
  float ink = 0;
  // Takes the highest alpha found, since where the strokes fall depends on the installed font.
  for (float u = a.uvMin.x; u < a.uvMax.x; u += 1.0f / 512)
    for (float v = a.uvMin.y; v < a.uvMax.y; v += 1.0f / 512) ink = std::max(ink, a.texture->GetPixelBilinear(u, v).a);
  EXPECT_GT(ink, 0.9f);
}

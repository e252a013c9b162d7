// Text: rich-text runs, measuring with the system font, wrapping, alignment and the
// typewriter reveal.
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
class TextTest : public skyhull_test::UITest {
 protected:
  Text* MakeText(const std::string& s, int32_t size, Vector2 box = {400, 200}) {
    // Both anchors are the same point, so the box size given is the rectangle's real size and does
    // not depend on the canvas.
    RectTransform& rt = Rect("text", nullptr, {0, 0}, {0, 0}, {540, 960}, box);
    Text* t = rt.gameObject().AddComponent<Text>();
    t->text(s);
    t->fontSize(size);
    return t;
  }
  // Counts six indices for each quad over all batches, since glyphs and icons with different
  // textures need not share one.
  static size_t GlyphQuads(const Text& t) {
    UIMesh mesh;
    t.PopulateMesh(mesh, {});
    size_t quads = 0;
    for (const auto& b : mesh.batches()) quads += b.indices.size() / 6;
    return quads;
  }
};

// The colour is compared only when the run is expected to have one; otherwise the value here is
// ignored.
struct RunExpect {
  std::string text, icon;
  bool hasColor;
  Color32 color;
};

void ExpectRuns(const std::vector<TextRun>& runs, const std::vector<RunExpect>& expected, const std::string& source) {
  // A failed assertion leaves only this helper, so the loop never indexes past the shorter list
  // and the caller goes on with its next case.
  ASSERT_EQ(runs.size(), expected.size()) << source;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(source + " run " + std::to_string(i));
    EXPECT_EQ(runs[i].text, expected[i].text);
    EXPECT_EQ(runs[i].icon, expected[i].icon);
    EXPECT_EQ(runs[i].hasColor, expected[i].hasColor);
    if (expected[i].hasColor) {
      EXPECT_EQ(runs[i].color.ToColor32(), expected[i].color);
    }
  }
}
}  // namespace

TEST(RichText, ColourAndIconTagsParseIntoRuns) {
  const Color32 red(255, 0, 0), green(0, 255, 0), gold(0xFF, 0xD7, 0x00);
  struct Case {
    std::string source;
    std::vector<RunExpect> runs;
  };
  // Closing an inner colour returns to the outer one, so c is gold again after the red b. A colour
  // left open lasts to the end. A tag that is unknown, has a bad value or closes nothing stays in
  // the text as typed.
  const Case cases[] = {
      {"plain", {{"plain", "", false, {}}}},
      {"<color=#FF0000>Bob</color> <icon name=0 </> <color=#00FF00>Ann</color>",
       {{"Bob", "", true, red}, {" ", "", false, {}}, {"", "0", false, {}}, {" ", "", false, {}}, {"Ann", "", true, green}}},
      {"<icon name=0 </>+15", {{"", "0", false, {}}, {"+15", "", false, {}}}},
      {"<icon name=\"coin\"/>x", {{"", "coin", false, {}}, {"x", "", false, {}}}},
      {"<color=#FFD700>a<color=red>b</color>c</color>", {{"a", "", true, gold}, {"b", "", true, red}, {"c", "", true, gold}}},
      {"<color=#FF0000>open to the end", {{"open to the end", "", true, red}}},
      {"</color>literal", {{"</color>literal", "", false, {}}}},
      {"a < b > c", {{"a < b > c", "", false, {}}}},
      {"<foo>bar", {{"<foo>bar", "", false, {}}}},
      {"<color=nonsense>x", {{"<color=nonsense>x", "", false, {}}}},
  };
  for (const Case& c : cases) ExpectRuns(ParseRichText(c.source), c.runs, c.source);
}

TEST_F(TextTest, RichTextIsOnByDefaultAndCanBeTurnedOff) {
  Text* t = MakeText("<color=#FF0000>x</color>", 20);
  EXPECT_TRUE(t->supportRichText());
  EXPECT_EQ(t->runs().size(), 1u);
  EXPECT_EQ(t->runs()[0].text, "x");
  // The runs must be parsed again when the flag changes; the ones read above would still hold the
  // tag's result.
  t->supportRichText(false);
  EXPECT_EQ(t->runs()[0].text, "<color=#FF0000>x</color>");
}

TEST_F(TextTest, MeasuresWithTheSystemFont) {
  Text* t = MakeText("Hg", 40);
  // An estimated font would make the width and height checks below say nothing about a real face.
  ASSERT_FALSE(t->font()->approximate()) << "a system sans-serif font is installed";
  // A real face: 'i' is narrower than 'W', and the line is taller than the em.
  EXPECT_LT(t->font()->Advance(U'i', 40), t->font()->Advance(U'W', 40));
  EXPECT_GT(t->preferredHeight(), 40.0f);
  EXPECT_TRUE(t->font()->HasGlyph(U'名')) << "the CJK fallback face answers";
}

TEST_F(TextTest, PreferredWidthGrowsWithTextAndFontSize) {
  // One text object is reused for every case, so a width kept from an earlier string or size would
  // fail the strict growth below.
  Text* t = MakeText("", 20);
  struct Case {
    const char* text;
    int32_t size;
  };
  // Each case is longer or larger than the one before.
  const Case cases[] = {{"a", 20}, {"ab", 20}, {"abc", 20}, {"abc", 30}, {"abc", 60}, {"abc def", 60}, {"abc def 名字", 60}};
  // Starting from zero also makes the first case prove that a single letter has some width.
  float last = 0;
  for (const Case& c : cases) {
    t->text(c.text);
    t->fontSize(c.size);
    float w = t->preferredWidth();
    EXPECT_GT(w, last) << c.text << " at " << c.size;
    last = w;
  }
  t->text("abc");
  t->fontSize(30);
  float at30 = t->preferredWidth();
  t->fontSize(60);
  EXPECT_NEAR(t->preferredWidth(), 2 * at30, 0.5f) << "widths scale with the size";
  EXPECT_FLOAT_EQ(MakeText("", 30)->preferredWidth(), 0);
}

TEST_F(TextTest, WrapsToTheRectangleAndMeasuresTheWrappedHeight) {
  // The box is far wider than the sentence, so the height taken here is that of one unwrapped
  // line.
  Text* t = MakeText("one two three four five six", 30, {2000, 100});
  float oneLine = t->preferredHeight();
  EXPECT_EQ(t->layout().lines.size(), 1u);
  // A little over half the single-line width cannot hold the whole sentence, but leaves room for
  // breaking between words, so exactly two lines come out. The preferred width is read while the
  // text still fits on one line.
  t->rectTransform()->sizeDelta({t->preferredWidth() * 0.55f, 100});
  EXPECT_EQ(t->layout().lines.size(), 2u);
  EXPECT_NEAR(t->preferredHeight(), 2 * oneLine, 0.01f);
  for (const TextLine& line : t->layout().lines) EXPECT_LE(line.width, t->rectTransform()->rect().width + 1e-3f);
  // The box is still the narrow one, so a single line now shows that wrapping is off.
  t->horizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_EQ(t->layout().lines.size(), 1u);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
  Text* t = MakeText("abc", 30, {400, 200});
  engine::Rect r = t->rectTransform()->rect();
  struct Case {
    TextAnchor anchor;
    float left;  // expected left edge of the line
    bool top;
  };
  float w = t->preferredWidth();
  // Line positions are relative to the pivot at the centre of the 400 x 200 box: its left edge is
  // -200, a centred line starts at half its width to the left of zero, and a right-aligned one at
  // 200 less its width.
  for (const Case& c : {Case{TextAnchor::UpperLeft, r.xMin(), true}, Case{TextAnchor::MiddleCenter, -w / 2, false},
                        Case{TextAnchor::LowerRight, r.xMax() - w, false}}) {
    t->alignment(c.anchor);
    // The line is fetched after each alignment change, because the layout it belongs to is
    // computed from the current alignment.
    const TextLine& line = t->layout().lines.at(0);
    EXPECT_NEAR(line.x, c.left, 1e-3f);
    if (c.top) {
      EXPECT_NEAR(line.baseline + line.ascent, r.yMax(), 1e-3f);
    }
  }
  t->alignment(TextAnchor::LowerRight);
  const TextLine& line = t->layout().lines.at(0);
  // Baseline plus ascent is the line's top; taking the line height off gives its bottom, which
  // must rest on the lower edge.
  EXPECT_NEAR(line.baseline + line.ascent - line.height, r.yMin(), 1e-3f);
}

TEST_F(TextTest, VisibleCharactersRevealTheTextForATypewriter) {
  // The five characters are a, b, a space, the icon and c: tags count for nothing and an icon
  // counts as one.
  Text* t = MakeText("<color=#FF0000>ab</color> <icon name=0 </>c", 30);
  t->SetIcon("0", MakeSprite("coin", nullptr));
  EXPECT_EQ(t->characterCount(), 5);
  struct Case {
    int32_t visible;
    size_t quads;  // spaces draw nothing
  };
  // Three visible characters end at the space and draw only a and b; the fourth adds the icon. A
  // count of -1 shows everything, and so does one beyond the end.
  for (const Case& c : {Case{-1, 4}, Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{4, 3}, Case{99, 4}}) {
    t->visibleCharacters(c.visible);
    EXPECT_EQ(GlyphQuads(*t), c.quads) << "visible " << c.visible;
  }
}

TEST_F(TextTest, ColourTagsColourTheirGlyphs) {
  Text* t = MakeText("<color=#00FF00>a</color>b", 30);
  t->color(Color(1, 1, 1, 0.5f));
  UIMesh mesh;
  t->PopulateMesh(mesh, {});
  ASSERT_FALSE(mesh.empty());
  const auto& v = mesh.batches()[0].vertices;
  // Two glyphs of four vertices each in one batch: a holds the first four and b starts at index 4.
  ASSERT_EQ(v.size(), 8u);
  // An alpha of 0.5 is 127.5 out of 255 and rounds to 128. The tag replaces only the colour
  // channels.
  EXPECT_EQ(v[0].color.ToColor32(), Color32(0, 255, 0, 128)) << "tag colour, with the text's alpha";
  EXPECT_EQ(v[4].color.ToColor32(), Color32(255, 255, 255, 128));
}

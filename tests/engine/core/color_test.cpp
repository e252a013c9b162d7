// Colour arithmetic, HSV, byte conversion and the hex text that rich-text colour tags use.
#include "engine/core/color.h"

#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

namespace engine {

void PrintTo(Color c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }
// The hex writer takes a float colour, so the bytes are converted first. The output is exact
// because each byte survives that trip, as the rounding test below checks.
void PrintTo(Color32 c, std::ostream* os) { *os << "#" << ToHtmlStringRGBA(Color::FromColor32(c)); }

namespace {

void ExpectColorNear(Color actual, Color expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(Color, DefaultIsClearAndConstantsAreOpaque) {
  EXPECT_EQ(Color(), Color::clear());
  for (Color c : {Color::white(), Color::black(), Color::red(), Color::gray(), Color::yellow()}) {
    EXPECT_EQ(c.a, 1.0f);
  }
  // This yellow is not pure red plus green, which is why the HSV table spells out {1, 1, 0}
  // instead of using the constant.
  EXPECT_EQ(ToHtmlStringRGB(Color::yellow()), "FFEB04");
}

TEST(Color, ArithmeticIsPerChannel) {
  Color a(0.2f, 0.4f, 0.6f, 0.8f);
  Color b(0.5f, 0.5f, 0.5f, 0.5f);
  // Alpha takes part like the other channels, and results may leave 0 to 1, as 1.3 and -0.3 do
  // here. Clamping happens on conversion to bytes.
  ExpectColorNear(a + b, {0.7f, 0.9f, 1.1f, 1.3f});
  ExpectColorNear(a - b, {-0.3f, -0.1f, 0.1f, 0.3f});
  ExpectColorNear(a * b, {0.1f, 0.2f, 0.3f, 0.4f});
  ExpectColorNear(a * 2.0f, {0.4f, 0.8f, 1.2f, 1.6f});
  ExpectColorNear(2.0f * a, a * 2.0f);
  ExpectColorNear(a / 2.0f, {0.1f, 0.2f, 0.3f, 0.4f});
}

TEST(Color, LerpClampsAndLerpUnclampedExtrapolates) {
  // Alpha falls while the other channels rise, so a lerp that skipped alpha would be noticed. At
  // 0.25 alpha is 1 - 0.25 = 0.75, and unclamped at 2 it reaches -1.
  Color a = Color::black(), b = Color::white().WithAlpha(0.0f);
  ExpectColorNear(Color::Lerp(a, b, 0.25f), {0.25f, 0.25f, 0.25f, 0.75f});
  ExpectColorNear(Color::Lerp(a, b, -1.0f), a);
  ExpectColorNear(Color::Lerp(a, b, 2.0f), b);
  ExpectColorNear(Color::LerpUnclamped(a, b, 2.0f), {2.0f, 2.0f, 2.0f, -1.0f});
}

TEST(Color, GrayscaleWeightsGreenMost) {
  EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
  // The three weights add up to 1, which keeps white at exactly full brightness.
  EXPECT_NEAR(Color::red().grayscale(), 0.299f, 1e-6f);
  EXPECT_NEAR(Color::green().grayscale(), 0.587f, 1e-6f);
  EXPECT_NEAR(Color::blue().grayscale(), 0.114f, 1e-6f);
}

TEST(Color, HsvConvertsBothWays) {
  struct Case { Color rgb; float h, s, v; };
  // Hue is a fraction of a turn, so yellow at 60 degrees is 1/6. For {0.5, 0.25, 0.25} the value
  // is the largest channel, 0.5, and saturation is (0.5 - 0.25) / 0.5 = 0.5. Greys have no hue and
  // report 0.
  const Case cases[] = {
      {Color::red(), 0.0f, 1.0f, 1.0f},
      {{1, 1, 0}, 1.0f / 6.0f, 1.0f, 1.0f},
      {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
      {Color::cyan(), 0.5f, 1.0f, 1.0f},
      {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
      {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
      {{0.5f, 0.25f, 0.25f}, 0.0f, 0.5f, 0.5f},
      {Color::gray(), 0.0f, 0.0f, 0.5f},
      {Color::black(), 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToHtmlStringRGB(c.rgb));
    // Left unset on purpose of the check: all three outputs must be written even for black, where
    // dividing by the largest channel would be a division by zero.
    float h, s, v;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    ExpectColorNear(Color::FromHSV(c.h, c.s, c.v), c.rgb);
  }
}

TEST(Color, HueWrapsAndSaturationValueClamp) {
  ExpectColorNear(Color::FromHSV(1.0f, 1, 1), Color::red());
  ExpectColorNear(Color::FromHSV(1.25f, 1, 1), Color::FromHSV(0.25f, 1, 1));
  ExpectColorNear(Color::FromHSV(-0.25f, 1, 1), Color::FromHSV(0.75f, 1, 1));
  // Saturation and value clamp to 1 while hue wraps. In the next check saturation clamps to 0, so
  // the hue no longer matters, and the fourth argument is alpha.
  ExpectColorNear(Color::FromHSV(0.0f, 2.0f, 3.0f), Color::red());
  ExpectColorNear(Color::FromHSV(0.5f, -1.0f, 0.5f, 0.25f), {0.5f, 0.5f, 0.5f, 0.25f});
  float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN hue counts as 0.
  ExpectColorNear(Color::FromHSV(nan, 1, 1), Color::red());
}

TEST(Color, Color32RoundsAndClamps) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  // 0.5 * 255 is 127.5 and rounds up to 128, while 0.499 * 255 is about 127.2 and gives 127.
  EXPECT_EQ(Color(0.5f, 0.499f, 0.0f, 1.0f).ToColor32(), Color32(128, 127, 0, 255));
  EXPECT_EQ(Color(-1.0f, 2.0f, nan, std::numeric_limits<float>::infinity()).ToColor32(),
            Color32(0, 255, 0, 255));
  // Truncating instead of rounding could lose one on bytes whose float form lands just below the
  // true value, so all 256 are tried.
  for (int i = 0; i < 256; ++i) {
    uint8_t b = static_cast<uint8_t>(i);
    EXPECT_EQ(Color::FromColor32({b, b, b, b}).ToColor32(), Color32(b, b, b, b));
  }
}

TEST(Color, HtmlStringsAreUpperCaseHex) {
  Color c = Color::FromColor32({0x12, 0xAB, 0xFF, 0x80});
  EXPECT_EQ(ToHtmlStringRGB(c), "12ABFF");
  EXPECT_EQ(ToHtmlStringRGBA(c), "12ABFF80");
  EXPECT_EQ(ToHtmlStringRGBA(Color::clear()), "00000000");
  EXPECT_EQ(ToHtmlStringRGB(Color(2.0f, -1.0f, 0.5f)), "FF0080");
}

TEST(Color, ParsesEveryHexForm) {
  struct Case { const char* text; Color32 expected; };
  // Short forms double each digit, so F80 becomes FF 88 00. Forms without alpha digits are opaque.
  const Case cases[] = {
      {"#FF8000", {0xFF, 0x80, 0x00, 0xFF}},
      {"#ff8000", {0xFF, 0x80, 0x00, 0xFF}},
      {"#12ab34CD", {0x12, 0xAB, 0x34, 0xCD}},
      {"#F80", {0xFF, 0x88, 0x00, 0xFF}},
      {"#F808", {0xFF, 0x88, 0x00, 0x88}},
      {"#000", {0, 0, 0, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Color out;
    ASSERT_TRUE(TryParseHtmlString(c.text, out));
    EXPECT_EQ(out.ToColor32(), c.expected);
  }
}

TEST(Color, RejectsAnythingButExactHexAndLeavesOutputAlone) {
  // The signs and spaces matter because the standard number parsers accept a leading plus or
  // blank. The other entries have a wrong digit count, a missing or doubled mark, or characters
  // that are not hex.
  const char* cases[] = {"",        "#",        "FF8000",   "red",      "#red",     "#FF800",
                         "#FF80000", "#FF8000F", "#GG0000", " #FF8000", "#FF8000 ", "#FF 800",
                         "##F80",   "#+F8000",  "0xFF8000", "#FF8000>"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // An unusual starting colour reveals a parser that writes some channels before it fails.
    Color out(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(TryParseHtmlString(text, out));
    EXPECT_EQ(out, Color(0.1f, 0.2f, 0.3f, 0.4f));
  }
}

TEST(Color, HtmlStringRoundTrips) {
  Color c = Color::FromColor32({0x01, 0x7F, 0xE0, 0x3C});
  Color back;
  ASSERT_TRUE(TryParseHtmlString("#" + ToHtmlStringRGBA(c), back));
  // Exact equality works because both colours were built from the same bytes.
  EXPECT_EQ(back, c);
}

}  // namespace
}  // namespace engine

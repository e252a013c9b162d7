// Colours: Color (0..1 floats) for rendering, UI and tweens, Color32 (bytes) for textures and
// hex strings, HSV conversion and the "#RRGGBB" text that rich-text colour tags carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr bool operator==(const Color32&) const = default;
};

// A default-constructed Color is (0, 0, 0, 0), i.e. clear, like any plain value type; components
// that want a visible default (images, texts) start from white() themselves.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // The warm yellow of the usual engine palette (FFEB04), not pure (1, 1, 0).
  static constexpr Color yellow() { return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // Lerp clamps t to [0, 1]; LerpUnclamped does not. All four channels are interpolated.
  static Color Lerp(Color a, Color b, float t);
  static Color LerpUnclamped(Color a, Color b, float t);

  // Hue, saturation and value in [0, 1]. The hue wraps (1.25 is 0.25); saturation and value
  // are clamped to [0, 1].
  static Color FromHSV(float h, float s, float v, float alpha = 1.0f);
  // Inverse of FromHSV for the colour's clamped RGB; a gray reads back with hue 0.
  static void RGBToHSV(Color c, float& h, float& s, float& v);

  // Each channel rounded to the nearest byte; out-of-range values are clamped, NaN reads as 0.
  Color32 ToColor32() const;
  static constexpr Color FromColor32(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
  }

  // Perceived brightness (Rec. 601 weights), alpha ignored.
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Component-wise product: tinting one colour by another.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  Color& operator+=(Color o) { return *this = *this + o; }
  Color& operator-=(Color o) { return *this = *this - o; }
  Color& operator*=(Color o) { return *this = *this * o; }
  Color& operator*=(float s) { return *this = *this * s; }
  // Equality is approximate, as for vectors.
  bool operator==(Color o) const;
};
inline constexpr Color operator*(float s, Color c) { return c * s; }

// "RRGGBB" / "RRGGBBAA", upper-case, no '#', from the colour's bytes.
std::string ToHtmlStringRGB(Color c);
std::string ToHtmlStringRGBA(Color c);

// Accepts exactly "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits of either case; short
// forms double each digit; alpha defaults to opaque). Anything else (no '#', spaces, colour
// names, other lengths) returns false and leaves `out` untouched.
bool TryParseHtmlString(std::string_view text, Color& out);

}  // namespace engine

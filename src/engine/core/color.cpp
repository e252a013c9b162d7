// Colour interpolation, HSV, byte conversion and hex text.
#include "engine/core/color.h"

#include <cmath>
#include <cstdio>

#include "engine/core/mathf.h"

namespace engine {

namespace {

// Clamp01 that also maps NaN to 0, so a corrupt channel can never reach a byte cast.
float Saturate(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 128.0 and so 128. Saturate
// caps the sum at 255.5, which still truncates to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Saturate(v) * 255.0f + 0.5f); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::FromHSV(float h, float s, float v, float alpha) {
  // Subtracting the floor wraps either way, so -0.25 becomes 0.75; a NaN or infinite hue falls
  // back to 0, because casting it to int below would be undefined.
  h = std::isfinite(h) ? h - std::floor(h) : 0.0f;
  // floor leaves exactly 1 for a tiny negative hue; that is red again.
  if (h >= 1.0f) h = 0.0f;
  s = Saturate(s);
  v = Saturate(v);
  float h6 = h * 6.0f;
  // The wheel has six sectors, and f is the position within one. With s and v at 1, hue 0.25 gives
  // h6 = 1.5, sector 1, f = 0.5 and q = 0.5, hence (0.5, 1, 0).
  int sector = static_cast<int>(h6);
  float f = h6 - static_cast<float>(sector);
  if (sector > 5) {
    // h * 6 rounded up to 6: that is red again.
    sector = 0;
    f = 0.0f;
  }
  float p = v * (1.0f - s);
  float q = v * (1.0f - s * f);
  float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  float r = Saturate(c.r), g = Saturate(c.g), b = Saturate(c.b);
  float max = std::fmax(r, std::fmax(g, b));
  float min = std::fmin(r, std::fmin(g, b));
  float delta = max - min;
  v = max;
  // Black has max 0, so the test avoids dividing by zero.
  s = max > 0.0f ? delta / max : 0.0f;
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sixths;
  // Exact comparison works because fmax returns one of its arguments unchanged.
  if (max == r) {
    sixths = (g - b) / delta;
    // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5, moved to 5.5, so h
    // is about 0.917.
    if (sixths < 0.0f) sixths += 6.0f;
  } else if (max == g) {
    sixths = 2.0f + (b - r) / delta;
  } else {
    sixths = 4.0f + (r - g) / delta;
  }
  h = sixths / 6.0f;
  if (h >= 1.0f) h = 0.0f;
}

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

// The squared distance over all four channels must stay below 1e-10, a distance of about 1e-5. A
// NaN channel makes a colour unequal even to itself.
bool Color::operator==(Color o) const {
  float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

std::string ToHtmlStringRGB(Color c) {
  Color32 b = c.ToColor32();
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", b.r, b.g, b.b);
  return buf;
}

std::string ToHtmlStringRGBA(Color c) {
  Color32 b = c.ToColor32();
  char buf[10];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b.r, b.g, b.b, b.a);
  return buf;
}

bool TryParseHtmlString(std::string_view text, Color& out) {
  if (text.empty() || text[0] != '#') return false;
  std::string_view hex = text.substr(1);
  size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int digits[8];
  for (size_t i = 0; i < n; ++i) {
    digits[i] = HexDigit(hex[i]);
    if (digits[i] < 0) return false;
  }
  // Alpha stays 255 when the text has only three channels, since the loop then stops before index
  // 3.
  uint8_t channels[4] = {0, 0, 0, 255};
  bool shortForm = n <= 4;
  size_t count = shortForm ? n : n / 2;
  for (size_t i = 0; i < count; ++i) {
    // Times 17 doubles a hex digit: A is 10, giving 170, which is AA.
    int value = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
    channels[i] = static_cast<uint8_t>(value);
  }
  out = Color::FromColor32({channels[0], channels[1], channels[2], channels[3]});
  return true;
}

}  // namespace engine

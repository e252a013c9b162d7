// The cards' pictures: shapes by signed distance, anti-aliased by pixel coverage.
#include "ui/screens/ui_sf_card_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace CardArt {
namespace {

using engine::Color;
using engine::Vector2;

// Draws card pictures in code and keeps them in the sprite registry, so that each name is drawn
// once. Skin, Map and Named look the name up first and draw only when it is missing. A drawing
// function gives Paint a shader that works out the signed distance to a shape, negative inside,
// for each pixel. Coverage turns that distance into a fraction, with half cover exactly on the
// edge and a blend one pixel wide, and Over lays the shape's colour on what is already there.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

engine::TexturePtr Paint(int32_t w, int32_t h, const std::function<Color(float, float)>& shade) {
  auto texture = std::make_shared<engine::Texture2D>(w, h);
  // Adding 0.5 samples the middle of the pixel, so an edge at a whole coordinate falls between two
  // pixels and stays sharp.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      texture->SetPixel(x, y, shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
  return texture;
}

// Signed distance to a convex polygon given counter-clockwise.
float Polygon(float x, float y, const std::vector<Vector2>& p) {
  // The largest distance to any edge line wins, since a point is inside a convex shape only when
  // it is behind all of them. Clockwise points would flip the signs. In the fuselage, (128, 100)
  // lies 80 above the bottom edge, which gives -80 for that edge.
  float worst = -1e9f;
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()];
    float ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
    // A repeated point makes an edge of length zero, which is skipped to avoid dividing by zero.
    if (len > 0.0f) worst = std::max(worst, ((x - a.x) * ey - (y - a.y) * ex) / len);
  }
  return worst;
}

// The box is shrunk by r and the distance then reduced by r, which rounds the corners; r must not
// exceed hw or hh. For DrawFace, the centre (32, 32) gives -8 - 24 = -32, while the corner (0, 0)
// gives about 33.9 - 24 = 9.9, outside.
float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Colours are not premultiplied by alpha, so the weighted sum is divided by the resulting alpha.
// Half cover of an opaque colour over an opaque one gives an even mix with alpha 1. The early
// return avoids dividing by zero when both are transparent.
Color Over(Color under, Color top, float coverage) {
  float a = top.a * coverage;
  float outA = a + under.a * (1.0f - a);
  if (outA <= 0.0f) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * a + u * under.a * (1.0f - a)) / outA; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), outA};
}

// The index wraps around the table, so 7 uses entry 1. Adding or removing an entry changes which
// colour the higher indexes get.
constexpr Color kSkinBodies[] = {{0.92f, 0.94f, 0.98f, 1}, {0.36f, 0.78f, 1.0f, 1}, {1.0f, 0.62f, 0.2f, 1},
                                 {0.55f, 0.45f, 0.95f, 1}, {1.0f, 0.85f, 0.25f, 1}, {1.0f, 0.35f, 0.3f, 1}};
constexpr Color kMapGrounds[][2] = {{{0.38f, 0.74f, 0.33f, 1}, {0.25f, 0.55f, 0.22f, 1}},
                                    {{0.93f, 0.78f, 0.45f, 1}, {0.80f, 0.60f, 0.30f, 1}},
                                    {{0.80f, 0.92f, 1.0f, 1}, {0.55f, 0.75f, 0.95f, 1}}};

engine::SpritePtr DrawSkin(const std::string& name, int32_t index) {
  const Color body = kSkinBodies[static_cast<size_t>(std::abs(index)) % std::size(kSkinBodies)];
  const Color dark{body.r * 0.55f, body.g * 0.55f, body.b * 0.6f, 1};
  // A plane seen from above, nose up: fuselage, swept wings, tail plane, canopy.
  const std::vector<std::vector<Vector2>> parts{
      {{118, 20}, {138, 20}, {142, 200}, {128, 240}, {114, 200}},
      {{126, 150}, {16, 96}, {16, 78}, {126, 108}},
      {{130, 108}, {240, 78}, {240, 96}, {130, 150}},
      {{126, 44}, {84, 24}, {84, 12}, {126, 22}},
      {{130, 22}, {172, 12}, {172, 24}, {130, 44}},
  };
  return engine::MakeSprite(name, Paint(256, 256, [&](float x, float y) {
                              float d = 1e9f;
                              // The smallest distance joins the overlapping parts into one
                              // outline.
                              for (const auto& p : parts) d = std::min(d, Polygon(x, y, p));
                              Color c = Over({0, 0, 0, 0}, dark, Coverage(d));
                              // Adding 5 to the distance shrinks the shape by 5 pixels, which
                              // leaves the dark colour showing as a rim.
                              c = Over(c, body, Coverage(d + 5.0f));
                              // An ellipse 9 wide and 20 high from its centre. The value is in
                              // units of the radius, so it is multiplied by 9 to bring it close to
                              // pixels for Coverage.
                              float canopy = std::hypot((x - 128) / 9.0f, (y - 182) / 20.0f) - 1.0f;
                              return Over(c, {0.12f, 0.16f, 0.28f, 1}, Coverage(canopy * 9.0f));
                            }));
}

engine::SpritePtr DrawMap(const std::string& name, int32_t index) {
  const auto& g = kMapGrounds[static_cast<size_t>(std::abs(index)) % std::size(kMapGrounds)];
  return engine::MakeSprite(name, Paint(256, 256, [&](float x, float y) {
                              float r = std::hypot(x - 128, y - 128);
                              // Concentric bands, as the arena floor reads from above.
                              float band = std::fmod(r, 36.0f) < 18.0f ? 0.0f : 1.0f;
                              // Bands are 18 pixels wide: r = 10 takes the first colour, r = 20
                              // the second and r = 40 the first again.
                              Color ground{g[0].r + (g[1].r - g[0].r) * band, g[0].g + (g[1].g - g[0].g) * band,
                                           g[0].b + (g[1].b - g[0].b) * band, 1};
                              Color c = Over({0, 0, 0, 0}, {1, 1, 1, 0.9f}, Coverage(r - 120.0f));
                              // The ground stops at radius 112 and the white disc at 120, which
                              // leaves a pale ring 8 pixels wide.
                              return Over(c, ground, Coverage(r - 112.0f));
                            }));
}

engine::SpritePtr DrawFace(const std::string& name, Color color) {
  constexpr float n = 64;
  return engine::MakeSprite(
      name,
      Paint(64, 64,
            [&](float x, float y) {
              // The corner radius of 24 fits within the 26-pixel margins given below, so a face
              // stretched between those margins keeps its corners round.
              return Over({0, 0, 0, 0}, color, Coverage(RoundRect(x, y, n / 2, n / 2, n / 2, n / 2, 24)));
            }),
      engine::Rect{0, 0, n, n}, engine::Vector4{26, 26, 26, 26});
}

engine::SpritePtr DrawLock() {
  const Color c{1, 1, 1, 1};
  return engine::MakeSprite(kLock, Paint(96, 96, [&](float x, float y) {
                              float body = RoundRect(x, y, 48, 34, 32, 26, 8);
                              float shackle = std::fabs(std::hypot(x - 48, y - 60) - 20.0f) - 6.0f;
                              if (y < 60) shackle = std::max(shackle, std::fabs(x - 48) < 14.0f ? 1e3f : shackle);
                              float keyhole = std::hypot(x - 48, y - 36) - 6.0f;
                              // The smaller distance joins body and shackle, and the larger one
                              // with -keyhole cuts the hole. At (48, 36) the keyhole distance is
                              // -6, so d becomes 6 and the pixel stays clear.
                              float d = std::max(std::min(body, shackle), -keyhole);
                              return Over({0, 0, 0, 0}, c, Coverage(d));
                            }));
}

engine::SpritePtr Find(const std::string& name) { return engine::SpriteRegistry::Get().Find(name); }

engine::SpritePtr Keep(engine::SpritePtr sprite) {
  engine::SpriteRegistry::Get().Register(sprite);
  return sprite;
}

}  // namespace

// The name alone is the key: once it is registered, a call with another index returns the first
// picture.
engine::SpritePtr Skin(const std::string& name, int32_t index) {
  if (engine::SpritePtr s = Find(name)) return s;
  return Keep(DrawSkin(name, index));
}

engine::SpritePtr Map(const std::string& name, int32_t index) {
  if (engine::SpritePtr s = Find(name)) return s;
  return Keep(DrawMap(name, index));
}

// A name that is neither registered nor one of the four below gives null, so the caller must check
// for it.
engine::SpritePtr Named(const std::string& name) {
  if (engine::SpritePtr s = Find(name)) return s;
  if (name == kUseFace) return Keep(DrawFace(name, {0.07f, 0.44f, 0.21f, 1}));  // dark enough for white
  if (name == kLockedFace) return Keep(DrawFace(name, {0.35f, 0.38f, 0.48f, 1}));
  if (name == kSelectedFace) return Keep(DrawFace(name, {0.18f, 0.23f, 0.37f, 1}));
  if (name == kLock) return Keep(DrawLock());
  return nullptr;
}

}  // namespace CardArt

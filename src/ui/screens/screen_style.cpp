// Draws the screens' sprites into small textures (anti-aliased by coverage of each pixel) and
// builds the common UI pieces in the shared look.
#include "ui/screens/screen_style.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_root.h"
#include "game/flow/game_main.h"
#include "game/data/main_config.h"
#include "progression/user_config.h"

namespace ScreenStyle {
namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using engine::TexturePtr;
using engine::Vector2;

// Coverage of a pixel by a shape given as a signed distance (negative inside), in pixels.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// A square texture of `size` whose pixels come from `shade(x, y)` at the pixel centres. Most
// shapes are white with coverage in alpha, so an image tints them with its own colour.
TexturePtr Paint(int32_t size, const std::function<Color32(float x, float y)>& shade) {
  auto texture = std::make_shared<Texture2D>(size, size);
  // Rows are stored one after another from y = 0, the bottom of the picture, as the shapes below
  // assume. In a 64-wide texture, pixel (3, 2) lands at index 2 * 64 + 3 = 131 and is shaded at
  // (3.5, 2.5).
  std::vector<Color32> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      pixels[static_cast<size_t>(y) * size + x] = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
  texture->SetPixels(std::move(pixels));
  return texture;
}

Color32 White(float alpha) {
  // Clamping comes before the cast because a value outside 0 to 255 would not fit the byte.
  // Rounding makes an alpha of 0.5 come out as 128 rather than 127.
  return {255, 255, 255, static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f))};
}

// Folds the point into one quadrant with fabs and measures it against an inner square shrunk by
// the radius on each side; subtracting the radius at the end grows that square back with round
// corners. The min term is non-zero only inside the inner square, where it keeps the distance
// negative.
float RoundRectDistance(float x, float y, float size, float radius) {
  // Distance to a square of side `size` with corners rounded by `radius`.
  float half = size * 0.5f;
  // With size 64 and radius 24 the inner half side is 8. Pixel (0.5, 32.5) gives qx = 23.5 and qy
  // = -7.5, so the result is 23.5 - 24 = -0.5 and coverage is full right at the flat edge. Corner
  // pixel (0.5, 0.5) gives about 33.2 - 24 = 9.2, fully transparent.
  float qx = std::fabs(x - half) - (half - radius);
  float qy = std::fabs(y - half) - (half - radius);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A convex polygon given counter-clockwise, with each edge's direction and length worked out
// once (a sprite asks for the distance at every pixel).
class Polygon {
 public:
  Polygon(std::initializer_list<Vector2> points) {
    const std::vector<Vector2> p(points);
    for (size_t i = 0; i < p.size(); ++i) {
      const Vector2 a = p[i];
      const Vector2 b = p[(i + 1) % p.size()];
      const float ex = b.x - a.x, ey = b.y - a.y;
      const float len = std::hypot(ex, ey);
      if (len > 0.0f) edges_.push_back({a, ex, ey, len});
    }
  }

  // Signed distance to the polygon; good enough near the edges, which is all the coverage needs.
  float Distance(float x, float y) const {
    float worst = -1e9f;
    for (const Edge& e : edges_) {
      // Outward normal of a counter-clockwise edge.
      const float d = ((x - e.a.x) * e.ey - (y - e.a.y) * e.ex) / e.len;
      worst = std::max(worst, d);
    }
    return worst;
  }

 private:
  struct Edge {
    Vector2 a;
    float ex, ey, len;
  };
  std::vector<Edge> edges_;
};

constexpr int32_t kRoundSize = 64;
constexpr float kRoundRadius = 24.0f;

engine::SpritePtr DrawWhite() {
  // Each pixel is fully opaque with no faded edge, so the square stays solid up to its border.
  return engine::MakeSprite(kWhite, Paint(4, [](float, float) { return White(1.0f); }));
}

engine::SpritePtr DrawRound() {
  auto texture = Paint(
      kRoundSize, [](float x, float y) { return White(Coverage(RoundRectDistance(x, y, kRoundSize, kRoundRadius))); });
  // The border keeps the corners whole however the panel is stretched.
  return engine::MakeSprite(kRound, texture, engine::Rect{0, 0, kRoundSize, kRoundSize},
                            engine::Vector4{kRoundRadius, kRoundRadius, kRoundRadius, kRoundRadius});
}

engine::SpritePtr DrawCircle() {
  constexpr int32_t n = 128;
  return engine::MakeSprite(kCircle, Paint(n, [](float x, float y) {
                              // The radius is 63 in a half width of 64, which leaves a pixel of
                              // room for the soft edge; without it the disc would look cut off at
                              // its four extremes.
                              return White(Coverage(std::hypot(x - n / 2.0f, y - n / 2.0f) - (n / 2.0f - 1.0f)));
                            }));
}

engine::SpritePtr DrawRing() {
  constexpr int32_t n = 128;
  constexpr float thickness = 12.0f;
  return engine::MakeSprite(kRing, Paint(n, [](float x, float y) {
                              float r = std::hypot(x - n / 2.0f, y - n / 2.0f);
                              float outer = n / 2.0f - 1.0f;
                              // Distance to a band around its middle radius: 63 - 6 = 57, with 6
                              // pixels to either side, so the ring covers radii 51 to 63. At r =
                              // 57 the result is -6, fully covered; at r = 51 it is 0, half
                              // covered.
                              float d = std::fabs(r - (outer - thickness / 2.0f)) - thickness / 2.0f;
                              return White(Coverage(d));
                            }));
}

// The coin is drawn in its own colours (images show it with a white tint): gold face, darker
// rim and a raised inner ring, so it reads as a coin even at 48 pixels.
engine::SpritePtr DrawCoin() {
  constexpr int32_t n = 128;
  return engine::MakeSprite(kCoin, Paint(n, [](float x, float y) {
                              float c = n / 2.0f;
                              float r = std::hypot(x - c, y - c);
                              float outer = c - 1.0f;
                              float alpha = Coverage(r - outer);
                              Color face{1.0f, 0.80f, 0.18f, 1.0f};
                              Color rim{0.80f, 0.50f, 0.06f, 1.0f};
                              Color shine{1.0f, 0.95f, 0.60f, 1.0f};
                              Color col = face;
                              // With outer = 63 the rim takes radii above 53, and the inner ring
                              // lies around radius 37, from 33 to 41. Only the outer edge is
                              // smoothed, through alpha; the steps between the two colours are
                              // hard.
                              if (r > outer - 10.0f)
                                col = rim;
                              else if (std::fabs(r - (outer - 26.0f)) < 4.0f)
                                col = rim;
                              // A highlight towards the top left.
                              float hl = std::hypot(x - c * 0.7f, y - c * 1.35f);
                              // The highlight fades linearly from its centre to nothing at 18
                              // pixels, so 9 pixels away it is half shine, half face. The limit on
                              // r (33) stops it where the inner ring begins.
                              if (r < outer - 30.0f && hl < 18.0f) col = Color::Lerp(col, shine, 1.0f - hl / 18.0f);
                              Color32 out = col.ToColor32();
                              // Alpha is written after the conversion because the colours above
                              // are all opaque; the coverage would otherwise be lost.
                              out.a = static_cast<uint8_t>(std::lround(alpha * 255.0f));
                              return out;
                            }));
}

engine::SpritePtr DrawArrow() {
  constexpr int32_t n = 64;
  const Polygon tri{{6.0f, 8.0f}, {58.0f, 8.0f}, {32.0f, 60.0f}};
  return engine::MakeSprite(kArrow, Paint(n, [&tri](float x, float y) { return White(Coverage(tri.Distance(x, y))); }));
}

engine::SpritePtr DrawCross() {
  constexpr int32_t n = 64;
  return engine::MakeSprite(kCross, Paint(n, [](float x, float y) {
                              // Two bars along the diagonals, 12 pixels wide.
                              float dx = x - n / 2.0f, dy = y - n / 2.0f;
                              // Each point is measured along and across both diagonals; what is
                              // along one bar is across the other.
                              float along1 = std::fabs(dx + dy) / std::numbers::sqrt2_v<float>;
                              float along2 = std::fabs(dx - dy) / std::numbers::sqrt2_v<float>;
                              float across1 = std::fabs(dx - dy) / std::numbers::sqrt2_v<float>;
                              float across2 = std::fabs(dx + dy) / std::numbers::sqrt2_v<float>;
                              // The max keeps only what is within both the width and the length of
                              // a bar, 12 by 52 pixels. The min two lines down then joins the two
                              // bars into one shape.
                              float bar1 = std::max(across1 - 6.0f, along1 - 26.0f);
                              float bar2 = std::max(across2 - 6.0f, along2 - 26.0f);
                              return White(Coverage(std::min(bar1, bar2)));
                            }));
}

engine::SpritePtr DrawCrown() {
  constexpr int32_t n = 64;
  // A band and three spikes, each convex, joined by taking the nearest.
  const Polygon band{{8, 8}, {56, 8}, {56, 24}, {8, 24}};
  const Polygon left{{8, 20}, {24, 20}, {8, 54}};
  const Polygon mid{{20, 20}, {44, 20}, {32, 58}};
  const Polygon right{{40, 20}, {56, 20}, {56, 54}};
  return engine::MakeSprite(kCrown, Paint(n, [&](float x, float y) {
                              float d = std::min({band.Distance(x, y), left.Distance(x, y), mid.Distance(x, y),
                                                  right.Distance(x, y)});
                              return White(Coverage(d));
                            }));
}

engine::SpritePtr DrawStar() {
  constexpr int32_t n = 64;
  // The star as five convex kites from the centre to each point.
  std::vector<Polygon> kites;
  const float c = n / 2.0f, outer = 30.0f, inner = 12.0f;
  for (int32_t i = 0; i < 5; ++i) {
    float a = std::numbers::pi_v<float> / 2.0f + i * 2.0f * std::numbers::pi_v<float> / 5.0f;
    float step = std::numbers::pi_v<float> / 5.0f;
    kites.push_back({{c, c},
                     {c + inner * std::cos(a - step), c + inner * std::sin(a - step)},
                     {c + outer * std::cos(a), c + outer * std::sin(a)},
                     {c + inner * std::cos(a + step), c + inner * std::sin(a + step)}});
  }
  return engine::MakeSprite(kStar, Paint(n, [&kites](float x, float y) {
                              float d = 1e9f;
                              for (const Polygon& k : kites) d = std::min(d, k.Distance(x, y));
                              return White(Coverage(d));
                            }));
}

// Pairs a sprite's name with the function that draws it. The name must equal the one that function
// passes to MakeSprite, because RegisterSprites looks up the first but registers what the second
// returns; if they differed, the lookup would keep missing.
struct Recipe {
  const char* name;
  engine::SpritePtr (*draw)();
};
constexpr Recipe kRecipes[] = {
    {kWhite, DrawWhite}, {kRound, DrawRound}, {kCircle, DrawCircle}, {kRing, DrawRing}, {kCoin, DrawCoin},
    {kArrow, DrawArrow}, {kCross, DrawCross}, {kCrown, DrawCrown},   {kStar, DrawStar},
};

}  // namespace

void RegisterSprites() {
  auto& registry = engine::SpriteRegistry::Get();
  // The lookup comes first so that a sprite already present is not painted again. A new sprite
  // needs an entry in kRecipes to be registered here.
  for (const Recipe& r : kRecipes)
    if (!registry.Find(r.name)) registry.Register(r.draw());
}

engine::SpritePtr Sprite(const std::string& name) {
  RegisterSprites();
  return engine::SpriteRegistry::Get().Find(name);
}

engine::Color PlayerColor(const GameMain* main) {
  if (main == nullptr || main->mainCfg() == nullptr || main->UserCfg() == nullptr || main->mainCfg()->uiColors.empty())
    return kButtonOther;
  return main->mainCfg()->GetUIColor(main->UserCfg()->UserColorIndex()).LightColor;
}

engine::SceneObject* MakeObject(engine::Scene& scene, engine::Transform* parent, const std::string& name) {
  engine::SceneObject* o = scene.CreateObject<engine::RectTransform>(name, parent);
  o->layer(engine::kUILayer);
  return o;
}

// With both anchors on one point, the size is the object's own and the position is the offset of
// its centre from that point. Anchor (0.5, 1), position (0, -100) and height 150 span 25 to 175
// pixels below the parent's top. Returns null, changing nothing, for a null object or one without
// a RectTransform.
engine::RectTransform* Place(engine::SceneObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rt = object != nullptr ? dynamic_cast<engine::RectTransform*>(&object->transform()) : nullptr;
  if (rt == nullptr) return nullptr;
  rt->anchorMin(anchor);
  rt->anchorMax(anchor);
  rt->pivot({0.5f, 0.5f});
  rt->sizeDelta(size);
  rt->anchoredPosition(position);
  return rt;
}

engine::RectTransform* Stretch(engine::SceneObject* object, float inset) {
  auto* rt = object != nullptr ? dynamic_cast<engine::RectTransform*>(&object->transform()) : nullptr;
  if (rt == nullptr) return nullptr;
  rt->anchorMin({0.0f, 0.0f});
  rt->anchorMax({1.0f, 1.0f});
  rt->pivot({0.5f, 0.5f});
  // The offsets are measured from the parent's lower left and upper right corners, hence the
  // opposite signs: an inset of 20 makes the object 40 pixels narrower and lower than its parent.
  rt->offsetMin({inset, inset});
  rt->offsetMax({-inset, -inset});
  return rt;
}

engine::Image* MakePanel(engine::Scene& scene, engine::Transform* parent, const std::string& name, Color color,
                         bool blocksPointer) {
  engine::SceneObject* o = MakeObject(scene, parent, name);
  auto* image = o->AddComponent<engine::Image>();
  image->sprite(Sprite(kRound));
  image->type(engine::Image::Type::Sliced);
  image->color(color);
  image->raycastTarget(blocksPointer);
  return image;
}

engine::Image* MakeImage(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                         const std::string& sprite, Color color) {
  engine::SceneObject* o = MakeObject(scene, parent, name);
  auto* image = o->AddComponent<engine::Image>();
  image->sprite(Sprite(sprite));
  // Only kRound is made with a border, so it alone is sliced; the others are drawn whole. The
  // comparison is between strings, so it goes by content.
  image->type(sprite == kRound ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
  image->color(color);
  image->raycastTarget(false);
  return image;
}

engine::Text* MakeText(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                       const std::string& text, int32_t fontSize, Color color, engine::TextAnchor alignment) {
  engine::SceneObject* o = MakeObject(scene, parent, name);
  // The label takes its box from the parent, so it follows when a button or panel is resized
  // later.
  Stretch(o);
  auto* t = o->AddComponent<engine::Text>();
  t->text(text);
  t->fontSize(fontSize);
  t->color(color);
  t->alignment(alignment);
  t->horizontalOverflow(engine::HorizontalWrapMode::Overflow);
  t->verticalOverflow(engine::VerticalWrapMode::Overflow);
  // Labels never catch the pointer: the button or panel under them does.
  t->raycastTarget(false);
  return t;
}

engine::Button* MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                           const std::string& label, Color color) {
  // The face must catch the pointer, as the label above it does not. The text colour below is
  // picked once from the starting colour, so recolouring the face later leaves the label as it is.
  engine::Image* face = MakePanel(scene, parent, name, color, true);
  Place(&face->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {480.0f, 150.0f});
  auto* button = face->gameObject().AddComponent<engine::Button>();
  button->targetGraphic(face);
  // Dark text on the bright main button, white on the others, for contrast either way.
  Color textColor = color.grayscale() > 0.6f ? kTextDark : kText;
  MakeText(scene, &face->gameObject().transform(), "Text", label, kFontLarge, textColor);
  return button;
}

engine::Text* ButtonLabel(const engine::Button* button) {
  if (button == nullptr) return nullptr;
  // Relies on the child name given in MakeButton; renaming the label there without changing this
  // makes the lookup return null.
  engine::Transform* t = button->gameObject().transform().Find("Text");
  return t != nullptr ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace ScreenStyle

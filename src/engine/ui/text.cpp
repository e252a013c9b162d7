// Text: parse and layout caches, preferred sizes and glyph quads.
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"

namespace engine {

// Turns a string into glyph quads through two lazy caches: runs() parses the text, and layout()
// places those runs in the current rectangle. Changing the text or the rich-text flag drops both
// caches, and font and icon changes drop the layout; other settings are noticed when layout()
// compares them with layoutKey_. PopulateMesh draws from both, while the preferred sizes lay out
// afresh and leave the layout cache alone. A copy takes the settings but not the caches, so it
// parses and lays out for itself.
Text::Text(const Text& o)
    : Graphic(o),
      text_(o.text_),
      font_(o.font_),
      fontSize_(o.fontSize_),
      alignment_(o.alignment_),
      richText_(o.richText_),
      lineSpacing_(o.lineSpacing_),
      horizontal_(o.horizontal_),
      vertical_(o.vertical_),
      visibleCharacters_(o.visibleCharacters_),
      icons_(o.icons_) {}

void Text::text(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  runsValid_ = layoutValid_ = false;
}

FontPtr Text::font() const { return font_ ? font_ : Font::Default(); }

void Text::font(FontPtr value) {
  font_ = std::move(value);
  // The key holds only a raw font pointer, and a new font could reuse a freed one's address, so
  // the flag is cleared as well.
  layoutValid_ = false;
}

void Text::fontSize(int32_t value) { fontSize_ = std::clamp(value, 0, 1000); }

void Text::supportRichText(bool value) {
  if (value == richText_) return;
  richText_ = value;
  runsValid_ = layoutValid_ = false;
}

// NaN never equals itself, so storing one would make layout() rebuild on every call.
void Text::lineSpacing(float value) { lineSpacing_ = std::isfinite(value) ? value : 1.0f; }

void Text::SetIcon(const std::string& name, SpritePtr sprite) {
  if (sprite) {
    icons_[name] = std::move(sprite);
  } else {
    icons_.erase(name);
  }
  // The key comparison does not cover icon proportions, so this flag is what makes layout() see a
  // new shape.
  layoutValid_ = false;
}

SpritePtr Text::icon(const std::string& name) const {
  auto it = icons_.find(name);
  return it == icons_.end() ? nullptr : it->second;
}

const std::vector<TextRun>& Text::runs() const {
  if (!runsValid_) {
    runs_ = richText_ ? ParseRichText(text_) : PlainRuns(text_);
    runsValid_ = true;
  }
  return runs_;
}

// Counts the way Flatten numbers glyphs, so the two agree on a reveal: "ab", a newline and one
// icon make 3.
int32_t Text::characterCount() const {
  size_t n = 0;
  for (const TextRun& r : runs()) {
    if (r.isIcon()) {
      ++n;
      continue;
    }
    for (size_t i = 0; i < r.text.size();) {
      char32_t c = utf8::Next(r.text, i);
      if (c != U'\n' && c != U'\r') ++n;
    }
  }
  return static_cast<int32_t>(n);
}

TextLayoutSettings Text::Settings(Rect rect) const {
  TextLayoutSettings s;
  s.font = font().get();
  s.fontSize = static_cast<float>(fontSize_);
  s.lineSpacing = lineSpacing_;
  s.alignment = alignment_;
  s.horizontalOverflow = horizontal_;
  s.verticalOverflow = vertical_;
  s.rect = rect;
  s.iconAspect = [this](const std::string& name) {
    SpritePtr sp = icon(name);
    // A 32 by 16 sprite gives 2, an advance of twice the size; an unknown or zero-height one
    // counts as square.
    return sp && sp->rect.height > 0 ? sp->rect.width / sp->rect.height : 1.0f;
  };
  return s;
}

const TextLayout& Text::layout() const {
  RectTransform* rt = rectTransform();
  TextLayoutSettings s = Settings(rt ? rt->rect() : Rect());
  const TextLayoutSettings& k = layoutKey_;
  bool same = layoutValid_ && k.font == s.font && k.fontSize == s.fontSize && k.lineSpacing == s.lineSpacing &&
              k.alignment == s.alignment && k.horizontalOverflow == s.horizontalOverflow &&
              k.verticalOverflow == s.verticalOverflow && k.rect.x == s.rect.x && k.rect.y == s.rect.y &&
              k.rect.width == s.rect.width && k.rect.height == s.rect.height;
  if (!same) {
    layout_ = LayoutText(runs(), s);
    layoutKey_ = s;
    layoutValid_ = true;
  }
  return layout_;
}

float Text::preferredWidth() const {
  TextLayoutSettings s = Settings(Rect());
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  return LayoutText(runs(), s).width;
}

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  TextLayoutSettings s = Settings(rt ? rt->rect() : Rect());
  s.verticalOverflow = VerticalWrapMode::Overflow;
  return LayoutText(runs(), s).height;
}

void Text::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  rt->anchorMax(rt->anchorMin());
  float w = preferredWidth();
  // The width goes in first because preferredHeight wraps to the current rectangle.
  rt->sizeDelta({w, rt->sizeDelta().y});
  rt->sizeDelta({w, preferredHeight()});
}

void Text::PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const {
  FontPtr f = font();
  const TextLayout& lay = layout();
  const std::vector<TextRun>& rs = runs();
  Color base = color() * tint();
  for (const LaidGlyph& g : lay.glyphs) {
    // A count of 3 draws indexes 0 to 2; hidden glyphs keep their place in the layout, so revealed
    // letters do not shift.
    if (visibleCharacters_ >= 0 && g.index >= static_cast<size_t>(visibleCharacters_)) continue;
    const TextRun& run = rs[g.run];
    if (run.isIcon()) {
      SpritePtr sp = icon(run.icon);
      if (!sp) continue;
      // Centred on the middle of the letters around it, whatever the icon's size.
      float middle = g.pen.y + (f->ascent(g.size) + f->descent(g.size)) * 0.5f;
      Vector2 min(g.pen.x, middle - g.size * 0.5f), max(g.pen.x + g.advance, middle + g.size * 0.5f);
      // base.a already includes the tint's alpha, so the tint's own is set to 1 to avoid applying
      // it twice.
      mesh.AddQuad(sp->texture, min, max, sp->uvMin(), sp->uvMax(), Color(1, 1, 1, base.a) * tint().WithAlpha(1));
      continue;
    }
    if (g.codepoint == U' ' || g.codepoint == U'\t' || g.size <= 0) continue;
    auto raster = static_cast<int32_t>(std::lround(g.size * std::max(context.pixelsPerUnit, 0.01f)));
    Font::GlyphImage img = f->Glyph(g.codepoint, raster);
    if (!img.texture) continue;
    // At size 14 and 2 pixels per unit the raster is 28 and k is 0.5, which brings the image back
    // to units. The lower clamp also avoids dividing by 0.
    float k = g.size / static_cast<float>(std::clamp(raster, 1, 256));
    Vector2 min = g.pen + img.offset * k;
    Vector2 max = min + img.size * k;
    Color c = base;
    // A run's colour replaces the text's own but keeps its fade: alpha 0.5 in both gives 0.25.
    if (run.hasColor) c = (run.color * tint()).WithAlpha(run.color.a * base.a);
    mesh.AddQuad(img.texture, min, max, img.uvMin, img.uvMax, c, img.revision);
  }
}

}  // namespace engine

// Line breaking and placement.
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {
// Breaks runs of text into lines and places their glyphs in a rectangle. Flatten turns the runs
// into one list of items with their advances, BreakLines cuts that list into spans, and LayoutText
// measures the spans and then positions their items. Measuring comes first because middle and
// bottom alignment need the total height before the first line is placed. Items keep their run
// number and character index, so a glyph can be traced to its style and its turn in a reveal.
struct Item {
  char32_t c = 0;
  size_t run = 0;
  float size = 0;
  float advance = 0;
  bool icon = false;
  bool newline = false;
  bool space = false;
  size_t index = 0;
};

// Scripts without spaces between words may break between any two characters.
bool Wide(const Item& it) { return it.icon || (it.c >= 0x2E80 && it.c <= 0xFFEF); }

std::vector<Item> Flatten(const std::vector<TextRun>& runs, const TextLayoutSettings& s) {
  std::vector<Item> items;
  size_t index = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    float size = run.size > 0 ? run.size : s.fontSize;
    if (run.isIcon()) {
      float aspect = s.iconAspect ? s.iconAspect(run.icon) : 1.0f;
      items.push_back({0, r, size, size * std::max(aspect, 0.0f), true, false, false, index++});
      continue;
    }
    for (size_t i = 0; i < run.text.size();) {
      char32_t c = utf8::Next(run.text, i);
      if (c == U'\r') continue;
      Item it{c, r, size, 0, false, c == U'\n', c == U' ' || c == U'\t', 0};
      if (!it.newline) {
        it.advance = s.font->Advance(c == U'\t' ? U' ' : c, size);
        // Kerning against the character before, when both are text of one size.
        if (!items.empty() && !items.back().icon && !items.back().newline && items.back().size == size)
          items.back().advance += s.font->Kerning(items.back().c, c, size);
        // Newlines take no index: in "a", newline, "b", the letters are 0 and 1.
        it.index = index++;
      }
      items.push_back(it);
    }
  }
  return items;
}

struct Span {
  size_t begin, end;  // items
};

// A wrapWidth of 0 breaks only at newlines. The result has at least one span, even for no items,
// and a closing newline adds an empty last line.
std::vector<Span> BreakLines(const std::vector<Item>& items, float wrapWidth) {
  std::vector<Span> lines;
  size_t start = 0, lastBreak = 0;
  float x = 0;
  auto canBreakBefore = [&](size_t i) {
    return i > start && (items[i - 1].space || Wide(items[i]) || Wide(items[i - 1]));
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.newline) {
      lines.push_back({start, i});
      start = lastBreak = i + 1;
      x = 0;
      continue;
    }
    if (canBreakBefore(i)) lastBreak = i;
    // Spaces hang past the edge rather than start the next line.
    if (wrapWidth > 0 && !it.space && i > start && x + it.advance > wrapWidth + 1e-3f) {
      // With advances of 10 and a width of 50, "ab cdef" overflows at "e": the line ends before
      // "c", and "c" and "d" carry 20 into the next. Without an earlier break, the line is cut
      // right before the overflowing item.
      size_t at = lastBreak > start ? lastBreak : i;
      lines.push_back({start, at});
      start = lastBreak = at;
      x = 0;
      for (size_t k = at; k < i; ++k) x += items[k].advance;
    }
    x += it.advance;
  }
  lines.push_back({start, items.size()});
  return lines;
}
}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& s) {
  TextLayout out;
  if (!s.font) return out;
  std::vector<Item> items = Flatten(runs, s);
  for (const Item& it : items)
    if (!it.newline) ++out.characterCount;
  bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  // Zero tells BreakLines not to wrap, so a rectangle without width passes a tiny one instead.
  std::vector<Span> spans = BreakLines(items, wrap ? std::max(s.rect.width, 1e-3f) : 0.0f);

  for (const Span& sp : spans) {
    TextLine line;
    float maxSize = 0;
    size_t lastInk = sp.begin;
    for (size_t k = sp.begin; k < sp.end; ++k) {
      maxSize = std::max(maxSize, items[k].size);
      // Trailing spaces stay out of the width, so they do not push centred or right-aligned
      // letters aside.
      if (!items[k].space) lastInk = k + 1;
    }
    // An empty line has no item to size it, so it takes the base font size.
    if (maxSize <= 0) maxSize = s.fontSize;
    for (size_t k = sp.begin; k < lastInk; ++k) line.width += items[k].advance;
    line.ascent = s.font->ascent(maxSize);
    line.descent = s.font->descent(maxSize);
    line.height = s.font->lineHeight(maxSize) * s.lineSpacing;
    out.width = std::max(out.width, line.width);
    out.height += line.height;
    out.lines.push_back(line);
  }

  int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  // With y growing upwards, a rectangle from 0 to 100 and 40 of text give a top of 100, 70 or 40
  // by row.
  float top = row == 0 ? s.rect.yMax() : row == 1 ? s.rect.center().y + out.height * 0.5f : s.rect.yMin() + out.height;
  float lineTop = top;
  size_t kept = 0;
  for (size_t l = 0; l < out.lines.size(); ++l) {
    TextLine& line = out.lines[l];
    // A truncating text drops every line that does not fit whole.
    if (s.verticalOverflow == VerticalWrapMode::Truncate && lineTop - line.height < s.rect.yMin() - 1e-3f) break;
    line.baseline = lineTop - line.ascent;
    line.x = column == 0 ? s.rect.xMin() : column == 1 ? s.rect.center().x - line.width * 0.5f : s.rect.xMax() - line.width;
    line.firstGlyph = out.glyphs.size();
    float x = line.x;
    for (size_t k = spans[l].begin; k < spans[l].end; ++k) {
      const Item& it = items[k];
      if (it.newline) continue;
      out.glyphs.push_back({it.icon ? 0 : it.c, it.run, it.index, {x, line.baseline}, it.size, it.advance, l});
      x += it.advance;
    }
    line.glyphCount = out.glyphs.size() - line.firstGlyph;
    lineTop -= line.height;
    ++kept;
  }
  // Lines that were not placed go, but width, height and characterCount still cover the whole
  // text.
  out.lines.resize(kept);
  return out;
}

}  // namespace engine

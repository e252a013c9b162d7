// Text layout: runs of styled text placed into lines inside a rectangle, with word wrapping
// (and breaks between CJK characters), alignment and line spacing, from the font's real
// metrics. Text uses it for drawing and for its preferred size; it is a plain function of its
// inputs, so the same text lays out the same headless and windowed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "engine/ui/rect.h"
#include "engine/ui/rich_text.h"

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
  const Font* font = nullptr;
  float fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  Rect rect;
  // Width over height of an icon by name; square when unset.
  std::function<float(const std::string&)> iconAspect;
};

struct LaidGlyph {
  char32_t codepoint = 0;  // 0 for an icon
  size_t run = 0;          // index into the runs
  size_t index = 0;        // position among all characters (newlines not counted)
  Vector2 pen;             // the glyph's origin on the baseline, in the rectangle's space
  float size = 0;          // its font size
  float advance = 0;
  size_t line = 0;
};

struct TextLine {
  size_t firstGlyph = 0, glyphCount = 0;
  float x = 0;         // left edge after alignment
  float width = 0;     // without trailing spaces
  float baseline = 0;
  float ascent = 0, descent = 0, height = 0;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  std::vector<TextLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // every line's height
  size_t characterCount = 0;
};

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

}  // namespace engine

// Text: a graphic that draws a string in a font, size, colour and alignment inside its
// rectangle, with rich-text tags (on by default: colours, sizes and inline icons from this
// text's icon table), and a count of visible characters that typewriter tweens animate.
// Preferred width and height come from the font's real metrics.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() = default;
  Text(const Text& o);

  const std::string& text() const { return text_; }
  void text(std::string value);
  // The system's default font while none is set.
  FontPtr font() const;
  void font(FontPtr value);
  int32_t fontSize() const { return fontSize_; }
  // Clamped to [0, 1000].
  void fontSize(int32_t value);
  TextAnchor alignment() const { return alignment_; }
  void alignment(TextAnchor value) { alignment_ = value; }
  bool supportRichText() const { return richText_; }
  void supportRichText(bool value);
  float lineSpacing() const { return lineSpacing_; }
  void lineSpacing(float value);
  HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
  void horizontalOverflow(HorizontalWrapMode value) { horizontal_ = value; }
  VerticalWrapMode verticalOverflow() const { return vertical_; }
  void verticalOverflow(VerticalWrapMode value) { vertical_ = value; }

  // How many characters (icons count one, newlines none) are drawn; -1 draws all.
  int32_t visibleCharacters() const { return visibleCharacters_; }
  void visibleCharacters(int32_t count) { visibleCharacters_ = count < 0 ? -1 : count; }
  // The characters there are to reveal.
  int32_t characterCount() const;

  // Inline icons: "<icon name=N/>" draws the sprite registered here under N.
  void SetIcon(const std::string& name, SpritePtr sprite);
  SpritePtr icon(const std::string& name) const;

  // The text as parsed: runs without tags.
  const std::vector<TextRun>& runs() const;
  // The layout inside the current rectangle.
  const TextLayout& layout() const;
  // The widest line without wrapping, and the height of all lines when wrapped to the current
  // width (unwrapped under Overflow).
  float preferredWidth() const;
  float preferredHeight() const;

  void SetNativeSize() override;
  void PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const override;

 private:
  TextLayoutSettings Settings(Rect rect) const;

  std::string text_;
  FontPtr font_;
  int32_t fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  float lineSpacing_ = 1.0f;
  HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_ = VerticalWrapMode::Overflow;
  int32_t visibleCharacters_ = -1;
  std::map<std::string, SpritePtr> icons_;

  // Caches, rebuilt when what they depend on changes.
  mutable bool runsValid_ = false;
  mutable std::vector<TextRun> runs_;
  mutable bool layoutValid_ = false;
  mutable TextLayout layout_;
  mutable TextLayoutSettings layoutKey_;
};

}  // namespace engine

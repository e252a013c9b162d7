// Rich text: the tags a text understands, parsed into runs of one style each.
//   <color=#RRGGBB> (or #RGB, #RRGGBBAA, a colour name) ... </color>
//   <size=N> ... </size>, <b> ... </b>, <i> ... </i>
//   <icon name=N/> an inline icon by name; the form "<icon name=0 </>" reads the same.
// A tag that is not understood, or a closing tag with nothing open, stays as literal text; a
// tag left open runs to the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

struct TextRun {
  std::string text;       // UTF-8 without tags; empty for an icon
  std::string icon;       // the icon's name, for an icon run
  bool hasColor = false;  // false: the text's own colour
  Color color;
  float size = 0;         // 0: the text's own size
  bool bold = false;
  bool italic = false;

  bool isIcon() const { return !icon.empty(); }
};

std::vector<TextRun> ParseRichText(std::string_view text);
// The whole text as one plain run (rich text off).
std::vector<TextRun> PlainRuns(std::string_view text);

}  // namespace engine

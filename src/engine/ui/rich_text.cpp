// The rich-text tag parser.
#include "engine/ui/rich_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {
// Splits marked-up text into runs that hold either an icon or text of a single style.
// ParseRichText scans from left to right and offers what lies between a '<' and the next '>' to
// Parser::Tag; if that is refused, the '<' goes to Parser::Char as text and the scan goes on one
// byte later. The parser keeps a stack of complete styles beside a stack of open tag names. An
// opening tag pushes a changed copy of the top style, so closing it only has to pop.
struct Style {
  bool hasColor = false;
  Color color;
  float size = 0;
  bool bold = false;
  bool italic = false;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Strips one matching pair of quotes; a quote on one side only stays and makes the value fail
// later.
std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

std::optional<Color> ParseColor(std::string_view value) {
  value = Unquote(value);
  Color c;
  if (TryParseHtmlString(value, c)) return c;
  static const std::pair<const char*, Color> kNames[] = {
      {"white", Color::white()}, {"black", Color::black()},     {"red", Color::red()},
      {"green", Color::green()}, {"blue", Color::blue()},       {"yellow", Color::yellow()},
      {"cyan", Color::cyan()},   {"magenta", Color::magenta()}, {"grey", Color::gray()},
      {"gray", Color::gray()},   {"clear", Color::clear()},     {"orange", Color(1.0f, 0.647f, 0.0f, 1.0f)},
  };
  std::string name = Lower(value);
  for (const auto& [n, col] : kNames)
    if (name == n) return col;
  return std::nullopt;
}

std::optional<float> ParseSize(std::string_view value) {
  value = Unquote(value);
  float v = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  // The number must take up the whole value, so "12px" is refused. Zero is refused because a run
  // size of 0 stands for the text's own size.
  if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || v <= 0) return std::nullopt;
  return v;
}

// The name of an icon tag body ("icon name=0 </", "icon name=\"coin\"/"), if it is one.
std::optional<std::string> IconName(std::string_view body) {
  // Used for searching only. It is as long as body, so positions found in it also fit body, from
  // which the name is cut with its case intact.
  std::string lower = Lower(body);
  if (lower.rfind("icon", 0) != 0) return std::nullopt;
  // Keeps longer words such as "icons" from passing as an icon tag.
  if (lower.size() > 4 && !std::isspace(static_cast<unsigned char>(lower[4])) && lower[4] != '/') return std::nullopt;
  size_t at = lower.find("name=");
  if (at == std::string::npos) return std::nullopt;
  std::string_view rest = body.substr(at + 5);
  std::string name;
  if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
    size_t close = rest.find(rest.front(), 1);
    if (close == std::string_view::npos) return std::nullopt;
    name = std::string(rest.substr(1, close - 1));
  } else {
    for (char c : rest) {
      // An unquoted name ends here, so "icon name=0 </" gives "0".
      if (std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '<' || c == '>') break;
      name += c;
    }
  }
  if (name.empty()) return std::nullopt;
  return name;
}

class Parser {
 public:
  std::vector<TextRun> runs;

  void Char(std::string_view bytes) {
    const Style& s = styles_.back();
    // A new run starts only when the style really differs, so "a<b></b>c" becomes one run, "ac".
    if (runs.empty() || runs.back().isIcon() || !SameStyle(runs.back(), s)) runs.push_back(RunOf(s));
    runs.back().text.append(bytes);
  }

  // Applies a tag body (between '<' and '>'); false when it is not one we understand.
  bool Tag(std::string_view body) {
    // An icon takes the current style but opens nothing, so it needs no closing tag.
    if (auto icon = IconName(body)) {
      TextRun r = RunOf(styles_.back());
      r.icon = *icon;
      runs.push_back(std::move(r));
      return true;
    }
    // Tags are written tight: "a < b > c" is text.
    std::string lower = Lower(body);
    if (lower.empty() || std::isspace(static_cast<unsigned char>(lower[0]))) return false;
    if (lower[0] == '/') return Close(lower.substr(1));
    size_t eq = lower.find('=');
    std::string name = lower.substr(0, eq);
    Style s = styles_.back();
    if (name == "b" && eq == std::string::npos) {
      s.bold = true;
    } else if (name == "i" && eq == std::string::npos) {
      s.italic = true;
    } else if (name == "color" && eq != std::string::npos) {
      auto c = ParseColor(body.substr(eq + 1));
      if (!c) return false;
      s.hasColor = true;
      s.color = *c;
    } else if (name == "size" && eq != std::string::npos) {
      auto v = ParseSize(lower.substr(eq + 1));
      if (!v) return false;
      s.size = *v;
    } else {
      return false;
    }
    // Reached only once the value has parsed, so a refused tag leaves both stacks as they were.
    styles_.push_back(s);
    open_.push_back(name);
    return true;
  }

 private:
  // Closes the innermost tag only: in "<b><i>x</b>" the "</b>" stays as text. Both stacks are
  // popped together, which keeps styles_ one entry longer than open_ and its back() valid.
  bool Close(const std::string& name) {
    if (open_.empty() || open_.back() != name) return false;
    open_.pop_back();
    styles_.pop_back();
    return true;
  }
  static bool SameStyle(const TextRun& r, const Style& s) {
    // The colours are compared only when one is set, as the field means nothing otherwise.
    return r.hasColor == s.hasColor && (!s.hasColor || r.color == s.color) && r.size == s.size && r.bold == s.bold &&
           r.italic == s.italic;
  }
  static TextRun RunOf(const Style& s) {
    TextRun r;
    r.hasColor = s.hasColor;
    r.color = s.color;
    r.size = s.size;
    r.bold = s.bold;
    r.italic = s.italic;
    return r;
  }

  std::vector<Style> styles_{Style{}};
  std::vector<std::string> open_;
};
}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
  Parser p;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      // In "a < b <i>" the first '<' pairs with the only '>' and is refused for its leading space.
      // Just that one byte is consumed, so the real tag is still found.
      if (close != std::string_view::npos && p.Tag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // Going byte by byte does not break UTF-8: no byte of a multi-byte character equals '<', so
    // its bytes land in the same run.
    p.Char(text.substr(i, 1));
    ++i;
  }
  return p.runs;
}

std::vector<TextRun> PlainRuns(std::string_view text) {
  if (text.empty()) return {};
  TextRun r;
  r.text = std::string(text);
  return {r};
}

}  // namespace engine

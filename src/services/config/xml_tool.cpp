// The XML reader and writer of CfgFields over pugixml. Numbers are written in their shortest
// exact form; the infinities and NaN as "INF", "-INF" and "NaN", the XML Schema spelling.
#include "services/config/xml_tool.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "engine/platform/log.h"

namespace OrvBasic::Common {

namespace {

// The result is a view into the caller's text, not a copy. Blank text becomes empty, which both
// number parsers refuse.
std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be a number that fits V: "12abc" stops at the "a" and fails, and
// "3000000000" fails for an int32_t. from_chars takes no leading plus, so that sign is removed
// first.
template <class V>
bool ParseInteger(std::string_view text, V& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The XML Schema spellings are matched before from_chars sees the text. Otherwise the general
// format takes both "1.5" and "2e3", and the end check refuses leftovers such as the "x10" of
// "0x10". A value beyond the range of V, such as "1e40" for a float, fails as well.
template <class V>
bool ParseReal(std::string_view text, V& out) {
  text = Trim(text);
  if (text == "INF" || text == "+INF") {
    out = std::numeric_limits<V>::infinity();
    return true;
  }
  if (text == "-INF") {
    out = -std::numeric_limits<V>::infinity();
    return true;
  }
  if (text == "NaN") {
    out = std::numeric_limits<V>::quiet_NaN();
    return true;
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// V must stay the field's own type: 0.1f gives "0.1", whereas the same value widened to double
// would need "0.10000000149011612" to be exact. The shortest form of a float or double fits easily
// in the buffer, so the error code is not examined.
template <class V>
std::string FormatReal(V v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// Reads fields from one element, creating a child reader for each nested record or list item. All
// of them share one error string: the first fault fills it, and every later read then does
// nothing. Fields read before the fault keep their new values, so after a failure the record is
// only partly filled. The nodes are handles into the document, which must outlive the reader.
class XmlReader final : public CfgFields {
 public:
  XmlReader(pugi::xml_node node, std::string path, std::string& error) : node_(node), path_(std::move(path)), error_(error) {}

  void Field(std::string_view key, bool& value) override {
    Scalar(key, value, "true or false", [](std::string_view t, bool& v) {
      // Only these four spellings count, in lower case; "True" is a fault.
      t = Trim(t);
      if (t == "true" || t == "1") v = true;
      else if (t == "false" || t == "0") v = false;
      else return false;
      return true;
    });
  }
  void Field(std::string_view key, int32_t& value) override {
    Scalar(key, value, "a 32-bit integer", [](std::string_view t, int32_t& v) { return ParseInteger(t, v); });
  }
  void Field(std::string_view key, int64_t& value) override {
    Scalar(key, value, "a 64-bit integer", [](std::string_view t, int64_t& v) { return ParseInteger(t, v); });
  }
  void Field(std::string_view key, float& value) override {
    Scalar(key, value, "a number in float range", [](std::string_view t, float& v) { return ParseReal(t, v); });
  }
  void Field(std::string_view key, double& value) override {
    Scalar(key, value, "a number", [](std::string_view t, double& v) { return ParseReal(t, v); });
  }
  void Field(std::string_view key, std::string& value) override {
    Scalar(key, value, "text", [](std::string_view t, std::string& v) {
      // Text is not trimmed, so spaces around a word are kept. An element that is present but
      // empty replaces the default with an empty string.
      v = std::string(t);
      return true;
    });
  }

 protected:
  void Record(std::string_view key, const std::string&, const std::function<void(CfgFields&)>& visit) override {
    pugi::xml_node element = Element(key);
    // Without the element the visit is skipped, so the nested record keeps its defaults.
    if (!element) return;
    XmlReader child(element, PathOf(key), error_);
    visit(child);
  }
  std::optional<size_t> BeginList(std::string_view key, size_t, const std::string&) override {
    // One buffer serves each list of this reader in turn, so the items of a list must be read
    // before the next list begins.
    items_.clear();
    pugi::xml_node element = Element(key);
    // An absent list gives none and an empty element gives 0, which lets the caller tell the two
    // apart.
    if (!element) return std::nullopt;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) items_.push_back(c);
    listPath_ = PathOf(key);
    return items_.size();
  }
  void ListItem(size_t index, const std::function<void(CfgFields&)>& visit) override {
    if (index >= items_.size() || !error_.empty()) return;
    // The index becomes part of the path, so a fault in field "hp" of the third item of "waves" is
    // reported as "waves[2].hp".
    XmlReader item(items_[index], listPath_ + "[" + std::to_string(index) + "]", error_);
    visit(item);
  }

 private:
  // The child element `key` (empty: this node); none when absent or after a fault.
  pugi::xml_node Element(std::string_view key) const {
    if (!error_.empty()) return {};
    if (key.empty()) return node_;
    // pugixml wants a terminated string, which a string_view does not promise, hence the copy.
    return node_.child(std::string(key).c_str());
  }

  // An empty key reads this node's own text, as for a list of plain values. Otherwise a child
  // element wins over an attribute of the same name: <r a="1"><a>2</a></r> reads 2 for "a". When
  // neither exists, the value stays as it was.
  template <class V, class Parse>
  void Scalar(std::string_view key, V& value, const char* expected, Parse parse) {
    if (!error_.empty()) return;
    const char* text = nullptr;
    if (key.empty()) {
      text = node_.child_value();
    } else if (pugi::xml_node e = node_.child(std::string(key).c_str())) {
      text = e.child_value();
    } else if (pugi::xml_attribute a = node_.attribute(std::string(key).c_str())) {
      text = a.value();
    } else {
      return;
    }
    // Parsing works on a copy, so a refused text leaves the field untouched.
    V read = value;
    if (parse(std::string_view(text), read)) {
      value = std::move(read);
    } else if (error_.empty()) {
      error_ = "field \"" + PathOf(key) + "\": expected " + expected + ", found \"" + text + "\"";
    }
  }

  // The root reader has an empty path, so a top-level key stands alone, as "sound", and a nested
  // one reads "sound.volume".
  std::string PathOf(std::string_view key) const {
    if (key.empty()) return path_;
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }

  pugi::xml_node node_;
  std::string path_;
  std::string& error_;
  std::vector<pugi::xml_node> items_;
  std::string listPath_;
};

// Mirrors XmlReader's layout, but puts every scalar in a child element and never in an attribute.
// It takes the fields by reference because the interface demands it, and does not change them.
class XmlWriter final : public CfgFields {
 public:
  explicit XmlWriter(pugi::xml_node node) : node_(node) {}

  void Field(std::string_view key, bool& value) override { Put(key, value ? "true" : "false"); }
  void Field(std::string_view key, int32_t& value) override { Put(key, std::to_string(value)); }
  void Field(std::string_view key, int64_t& value) override { Put(key, std::to_string(value)); }
  void Field(std::string_view key, float& value) override { Put(key, FormatReal(value)); }
  void Field(std::string_view key, double& value) override { Put(key, FormatReal(value)); }
  void Field(std::string_view key, std::string& value) override { Put(key, value); }

 protected:
  void Record(std::string_view key, const std::string&, const std::function<void(CfgFields&)>& visit) override {
    XmlWriter child(Element(key));
    visit(child);
  }
  std::optional<size_t> BeginList(std::string_view key, size_t count, const std::string& itemName) override {
    // The element is added even when the count is 0, so an empty list reads back as empty and not
    // as absent. ListItem relies on the node and name stored here.
    list_ = Element(key);
    itemName_ = itemName;
    return count;
  }
  void ListItem(size_t, const std::function<void(CfgFields&)>& visit) override {
    XmlWriter item(list_.append_child(itemName_.c_str()));
    visit(item);
  }

 private:
  pugi::xml_node Element(std::string_view key) {
    // Each call with a key appends a new element, so a key visited twice is written twice. An
    // empty key writes into the current node, which is how a plain list item gets its text.
    return key.empty() ? node_ : node_.append_child(std::string(key).c_str());
  }
  void Put(std::string_view key, const std::string& text) { Element(key).text().set(text.c_str()); }

  pugi::xml_node node_;
  pugi::xml_node list_;
  std::string itemName_;
};

}  // namespace

bool XmlTool::IsElementName(std::string_view name) {
  if (name.empty()) return false;
  // Taking the byte as unsigned matters: where char is signed, the bytes of a UTF-8 letter would
  // be negative and fail the last test. Those bytes are accepted without checking which character
  // they form.
  const auto start = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
  };
  if (!start(static_cast<unsigned char>(name.front()))) return false;
  // Digits, "-" and "." are allowed after the first character only: "wave-1" passes and "9lives"
  // does not.
  for (unsigned char c : name)
    if (!start(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  return true;
}

std::string XmlTool::Save(const std::function<void(CfgFields&)>& visit, std::string_view xmlRootName,
                          const std::string& className) {
  std::string root = className;
  if (!xmlRootName.empty()) {
    if (IsElementName(xmlRootName)) {
      root = std::string(xmlRootName);
    } else {
      engine::Log::Warning("XmlTool: \"" + std::string(xmlRootName) + "\" is no element name; the root is named " +
                           className);
    }
  }
  // This also covers a class name that XML cannot take: "List<int>" without a usable xmlRootName
  // becomes "Root".
  if (!IsElementName(root)) root = "Root";
  pugi::xml_document doc;
  // The declaration is appended before the root because nodes are saved in document order, and XML
  // requires it to come first.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  XmlWriter writer(doc.append_child(root.c_str()));
  visit(writer);
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

bool XmlTool::Load(std::string_view xml, std::string_view what, const std::function<void(CfgFields&)>& visit) {
  pugi::xml_document doc;
  // load_buffer parses a private copy, so the caller's text stays unchanged. The encoding is fixed
  // as UTF-8 instead of being detected.
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    engine::Log::Error(std::string(what) + ": not valid XML (" + parsed.description() + " at byte " +
                       std::to_string(parsed.offset) + ")");
    return false;
  }
  pugi::xml_node root = doc.document_element();
  if (!root) {
    engine::Log::Error(std::string(what) + ": no root element");
    return false;
  }
  // Declared before the reader, which keeps a reference to it. The visit returns nothing, so this
  // string is the only sign of a bad field and is tested once the visit ends.
  std::string error;
  XmlReader reader(root, {}, error);
  visit(reader);
  if (!error.empty()) {
    engine::Log::Error(std::string(what) + ": " + error);
    return false;
  }
  return true;
}

}  // namespace OrvBasic::Common

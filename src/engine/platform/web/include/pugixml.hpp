// The part of pugixml's interface the game's XML reading and writing uses, for the browser build
// (Debian ships pugixml as an x86 library only). A small DOM: elements, attributes, text and
// CDATA; comments, processing instructions and the document type are read and dropped. Parsing
// follows pugixml's defaults: entity and character references are decoded, line ends become
// '\n', text made only of white space is dropped. Saving indents as pugixml's format_default.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pugi {

// Parses XML text into a tree of nodes owned by the document, and writes such a tree back out.
// load_buffer makes one pass over the text, moving a current-node pointer down at start tags and
// up at end tags. The node, attribute and text classes are thin handles with a raw pointer into
// that tree, so they must not outlive what they point to. Look-ups that find nothing return empty
// handles, which can be read and searched again, so calls chain without checks.
enum xml_node_type { node_null, node_document, node_element, node_pcdata, node_cdata, node_comment, node_pi,
                     node_declaration, node_doctype };
enum xml_encoding { encoding_auto, encoding_utf8 };
enum xml_parse_status { status_ok, status_end_element_mismatch, status_unrecognized_tag, status_bad_attribute,
                        status_bad_start_element, status_bad_end_element, status_no_document_element };

constexpr unsigned int parse_default = 0;
constexpr unsigned int format_default = 1;

namespace detail {

struct Attr {
  std::string name, value;
};

// A node owns its children and attributes; `parent` is a plain back pointer, null for the root.
// Holding both through unique_ptr keeps their addresses fixed when a vector grows, which the
// handles depend on.
struct Node {
  xml_node_type type = node_null;
  std::string name, value;
  std::vector<std::unique_ptr<Attr>> attrs;
  std::vector<std::unique_ptr<Node>> children;
  Node* parent = nullptr;
  // Stays right because children are only appended or cleared together; inserting or erasing one
  // would need the later ones renumbered for next_sibling.
  size_t index = 0;  // place among the parent's children

  Node* Append(xml_node_type t, const std::string& n) {
    auto node = std::make_unique<Node>();
    node->type = t;
    node->name = n;
    node->parent = this;
    node->index = children.size();
    children.push_back(std::move(node));
    return children.back().get();
  }
};

// Quotes need escaping only in attribute values, which Write puts between double quotes. The input
// counts as plain text, so an ampersand that already begins a reference is escaped again.
inline void Escape(std::ostream& out, const std::string& text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out << "&amp;"; break;
      case '<': out << "&lt;"; break;
      case '>': out << "&gt;"; break;
      case '"':
        if (attribute) out << "&quot;";
        else out << c;
        break;
      default: out << c;
    }
  }
}

// The first byte carries the sequence length and the top bits, each following byte six more. For
// 0x20AC the third branch gives 0xE0|0x02, 0x80|0x02 and 0x80|0x2C, that is E2 82 AC. The last
// branch relies on Decode having refused values above 0x10FFFF.
inline void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes references and line ends of raw text; an unknown reference stays as written.
inline std::string Decode(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r') {
      out += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      continue;
    }
    if (c != '&') {
      out += c;
      continue;
    }
    const size_t end = raw.find(';', i);
    if (end == std::string::npos) {
      out += c;
      continue;
    }
    const std::string ref = raw.substr(i + 1, end - i - 1);
    if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "amp") out += '&';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (ref.size() > 1 && ref[0] == '#') {
      // For a reference "#x41" parsing starts after two characters in base 16 and gives 65, 'A';
      // "#65" starts after one, in base 10, and gives the same.
      const bool hex = ref[1] == 'x';
      char* stop = nullptr;
      const unsigned long cp = std::strtoul(ref.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
      // Leftover characters or a value beyond Unicode's last code point reject the reference. Only
      // the '&' is copied here, and the characters after it then pass through the loop as ordinary
      // text.
      if (stop == nullptr || *stop != '\0' || cp > 0x10FFFF) {
        out += c;
        continue;
      }
      AppendUtf8(out, cp);
    } else {
      out += c;
      continue;
    }
    i = end;
  }
  return out;
}

}  // namespace detail

// Writing through a handle changes the stored attribute itself. On an empty handle set_value
// answers false; operator= discards that answer, so use set_value where it matters.
class xml_attribute {
 public:
  xml_attribute() = default;
  explicit xml_attribute(detail::Attr* a) : a_(a) {}
  explicit operator bool() const { return a_ != nullptr; }
  const char* name() const { return a_ ? a_->name.c_str() : ""; }
  const char* value() const { return a_ ? a_->value.c_str() : ""; }
  bool set_value(const char* v) {
    if (!a_) return false;
    a_->value = v;
    return true;
  }
  xml_attribute& operator=(const char* v) {
    set_value(v);
    return *this;
  }

 private:
  detail::Attr* a_ = nullptr;
};

class xml_text {
 public:
  explicit xml_text(detail::Node* n) : n_(n) {}
  // Overwrites the first text or CDATA child, keeping its type, and leaves any others alone. With
  // neither present, a text node is added after the existing children.
  bool set(const char* v) {
    if (!n_) return false;
    for (auto& c : n_->children) {
      if (c->type == node_pcdata || c->type == node_cdata) {
        c->value = v;
        return true;
      }
    }
    n_->Append(node_pcdata, "")->value = v;
    return true;
  }

 private:
  detail::Node* n_;
};

class xml_node {
 public:
  xml_node() = default;
  explicit xml_node(detail::Node* n) : n_(n) {}
  explicit operator bool() const { return n_ != nullptr; }
  xml_node_type type() const { return n_ ? n_->type : node_null; }
  const char* name() const { return n_ ? n_->name.c_str() : ""; }

  xml_node child(const char* name) const {
    if (n_)
      for (auto& c : n_->children)
        if (c->type == node_element && c->name == name) return xml_node(c.get());
    return {};
  }
  // Returns the first text or CDATA piece, not all of them joined: a comment in the middle of a
  // text splits it into two nodes, and only the part before it comes back. The pointer belongs to
  // the node and lasts until its value changes or the node goes.
  const char* child_value() const {
    if (n_)
      for (auto& c : n_->children)
        if (c->type == node_pcdata || c->type == node_cdata) return c->value.c_str();
    return "";
  }
  xml_attribute attribute(const char* name) const {
    if (n_)
      for (auto& a : n_->attrs)
        if (a->name == name) return xml_attribute(a.get());
    return {};
  }
  xml_node first_child() const { return n_ && !n_->children.empty() ? xml_node(n_->children.front().get()) : xml_node(); }
  // Siblings include text and CDATA nodes, so a caller walking elements has to check type(). The
  // stored index makes each step direct, without searching the parent.
  xml_node next_sibling() const {
    if (!n_ || !n_->parent || n_->index + 1 >= n_->parent->children.size()) return {};
    return xml_node(n_->parent->children[n_->index + 1].get());
  }
  xml_node append_child(const char* name) { return n_ ? xml_node(n_->Append(node_element, name)) : xml_node(); }
  xml_node append_child(xml_node_type type) {
    return n_ ? xml_node(n_->Append(type, type == node_declaration ? "xml" : "")) : xml_node();
  }
  xml_attribute append_attribute(const char* name) {
    if (!n_) return {};
    n_->attrs.push_back(std::make_unique<detail::Attr>(detail::Attr{name, ""}));
    return xml_attribute(n_->attrs.back().get());
  }
  xml_text text() { return xml_text(n_); }

 protected:
  detail::Node* n_ = nullptr;
};

struct xml_parse_result {
  xml_parse_status status = status_ok;
  ptrdiff_t offset = 0;
  explicit operator bool() const { return status == status_ok; }
  const char* description() const {
    switch (status) {
      case status_ok: return "No error";
      case status_end_element_mismatch: return "Start-end tags mismatch";
      case status_unrecognized_tag: return "Unrecognized tag";
      case status_bad_attribute: return "Error parsing attribute";
      case status_bad_start_element: return "Error parsing start element tag";
      case status_bad_end_element: return "Error parsing end element tag";
      case status_no_document_element: return "No document element found";
    }
    return "Unknown error";
  }
};

class xml_document : public xml_node {
 public:
  // The inherited handle points at the root node, so child() and append_child() work on the
  // document directly. The root itself is kept across loads, which leaves that pointer valid.
  xml_document() : root_(std::make_unique<detail::Node>()) {
    root_->type = node_document;
    n_ = root_.get();
  }

  xml_node document_element() const {
    for (auto& c : root_->children)
      if (c->type == node_element) return xml_node(c.get());
    return {};
  }

  // Replaces the previous content, so handles taken from it must not be used afterwards. `i` is
  // the read position and `current` the innermost open element, or the root. The data is copied
  // first and needs no terminating null.
  xml_parse_result load_buffer(const void* data, size_t size, unsigned int = parse_default, xml_encoding = encoding_auto) {
    root_->children.clear();
    const std::string text(static_cast<const char*>(data), size);
    xml_parse_result result;
    size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    detail::Node* current = root_.get();
    // A failed load leaves an empty document, not the part read so far. `offset` counts bytes from
    // the start of the buffer, byte-order mark included.
    auto fail = [&](xml_parse_status status, size_t at) {
      result.status = status;
      result.offset = static_cast<ptrdiff_t>(at);
      root_->children.clear();
      return result;
    };
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto nameChar = [](char c) {
      return !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>' || c == '=' || c == '<' ||
               c == '"' || c == '\'' || c == '\0');
    };
    while (i < text.size()) {
      if (text[i] != '<') {
        const size_t end = text.find('<', i);
        const std::string raw = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        bool blank = true;
        for (char c : raw) blank = blank && isSpace(c);
        // White space between tags makes no node. Text outside the document element is passed over
        // even when it is not blank, whereas CDATA there fails the load.
        if (!blank && current != root_.get()) current->Append(node_pcdata, "")->value = detail::Decode(raw);
        i = end == std::string::npos ? text.size() : end;
        continue;
      }
      // Comments and CDATA also begin with "<!", so both must be tested before the document type
      // branch, which would otherwise take them.
      if (text.compare(i, 4, "<!--") == 0) {
        const size_t end = text.find("-->", i + 4);
        if (end == std::string::npos) return fail(status_unrecognized_tag, i);
        i = end + 3;
      } else if (text.compare(i, 9, "<![CDATA[") == 0) {
        const size_t end = text.find("]]>", i + 9);
        if (end == std::string::npos || current == root_.get()) return fail(status_unrecognized_tag, i);
        current->Append(node_cdata, "")->value = text.substr(i + 9, end - i - 9);
        i = end + 3;
      } else if (text.compare(i, 2, "<?") == 0) {
        const size_t end = text.find("?>", i + 2);
        if (end == std::string::npos) return fail(status_unrecognized_tag, i);
        i = end + 2;
      } else if (text.compare(i, 2, "<!") == 0) {
        // A document type, with an internal subset in brackets.
        int depth = 0;
        size_t j = i + 2;
        for (; j < text.size(); ++j) {
          // A '>' counts only outside the brackets: '[' raises depth to 1, the '>' closing a
          // declaration inside is ignored, ']' brings depth back to 0 and the next '>' ends the
          // document type.
          if (text[j] == '[') ++depth;
          else if (text[j] == ']') --depth;
          else if (text[j] == '>' && depth <= 0) break;
        }
        if (j >= text.size()) return fail(status_unrecognized_tag, i);
        i = j + 1;
      } else if (text.compare(i, 2, "</") == 0) {
        size_t j = i + 2;
        while (j < text.size() && nameChar(text[j])) ++j;
        const std::string name = text.substr(i + 2, j - i - 2);
        while (j < text.size() && isSpace(text[j])) ++j;
        if (j >= text.size() || text[j] != '>') return fail(status_bad_end_element, j);
        // A stray end tag at the root has no open element to close; without the root test, going
        // up from there would make `current` null.
        if (current == root_.get() || name != current->name) return fail(status_end_element_mismatch, i);
        current = current->parent;
        i = j + 1;
      } else {
        size_t j = i + 1;
        while (j < text.size() && nameChar(text[j])) ++j;
        if (j == i + 1) return fail(status_bad_start_element, i);
        detail::Node* element = current->Append(node_element, text.substr(i + 1, j - i - 1));
        bool closed = false;
        while (true) {
          while (j < text.size() && isSpace(text[j])) ++j;
          if (j >= text.size()) return fail(status_bad_start_element, j);
          if (text[j] == '>') {
            ++j;
            break;
          }
          if (text.compare(j, 2, "/>") == 0) {
            j += 2;
            closed = true;
            break;
          }
          const size_t nameStart = j;
          while (j < text.size() && nameChar(text[j])) ++j;
          if (j == nameStart) return fail(status_bad_attribute, j);
          const std::string name = text.substr(nameStart, j - nameStart);
          while (j < text.size() && isSpace(text[j])) ++j;
          if (j >= text.size() || text[j] != '=') return fail(status_bad_attribute, j);
          ++j;
          while (j < text.size() && isSpace(text[j])) ++j;
          if (j >= text.size() || (text[j] != '"' && text[j] != '\'')) return fail(status_bad_attribute, j);
          const char quote = text[j];
          // The value ends at the same kind of quote that opened it, so the other kind may appear
          // inside. Decoding happens after the cut, so a quote written as a reference does not end
          // the value.
          const size_t valueEnd = text.find(quote, j + 1);
          if (valueEnd == std::string::npos) return fail(status_bad_attribute, j);
          element->attrs.push_back(std::make_unique<detail::Attr>(
              detail::Attr{name, detail::Decode(text.substr(j + 1, valueEnd - j - 1))}));
          j = valueEnd + 1;
        }
        // A self-closed element has no end tag to come, so it must not become current; what
        // follows is its sibling.
        if (!closed) current = element;
        i = j;
      }
    }
    if (current != root_.get()) return fail(status_end_element_mismatch, static_cast<ptrdiff_t>(text.size()));
    if (!document_element()) return fail(status_no_document_element, 0);
    return result;
  }

  // No XML declaration is added: one is written only if the caller appended a node_declaration,
  // since load_buffer drops the one it reads.
  void save(std::ostream& out, const char* indent = "\t", unsigned int = format_default, xml_encoding = encoding_auto) const {
    for (auto& c : root_->children) Write(out, *c, indent, 0);
  }

 private:
  static void Write(std::ostream& out, const detail::Node& node, const char* indent, int depth) {
    for (int d = 0; d < depth; ++d) out << indent;
    if (node.type == node_declaration) {
      out << "<?xml";
      for (auto& a : node.attrs) {
        out << ' ' << a->name << "=\"";
        detail::Escape(out, a->value, true);
        out << '"';
      }
      out << "?>\n";
      return;
    }
    if (node.type == node_pcdata) {
      detail::Escape(out, node.value, false);
      out << '\n';
      return;
    }
    if (node.type == node_cdata) {
      out << "<![CDATA[" << node.value << "]]>\n";
      return;
    }
    if (node.type != node_element) return;
    out << '<' << node.name;
    for (auto& a : node.attrs) {
      out << ' ' << a->name << "=\"";
      detail::Escape(out, a->value, true);
      out << '"';
    }
    if (node.children.empty()) {
      out << " />\n";
      return;
    }
    // A lone text child stays on the tag's line, because added line breaks and indentation would
    // become part of the text on the next load. Between elements such white space does no harm, as
    // load_buffer drops blank runs.
    if (node.children.size() == 1 && node.children[0]->type == node_pcdata) {
      out << '>';
      detail::Escape(out, node.children[0]->value, false);
      out << "</" << node.name << ">\n";
      return;
    }
    out << ">\n";
    for (auto& c : node.children) Write(out, *c, indent, depth + 1);
    for (int d = 0; d < depth; ++d) out << indent;
    out << "</" << node.name << ">\n";
  }

  std::unique_ptr<detail::Node> root_;
};

}  // namespace pugi

// XmlTool: XML reading and writing of records that list their fields with VisitFields. Each
// field is a child element named after it (a scalar may also come as an attribute), a list
// holds one element per item. Text is UTF-8.
//
//   std::optional<std::string> xml = XmlTool::SaveToXml(&cfg, "SoundCfg");
//   std::optional<SoundCfg> back = XmlTool::LoadFromXml<SoundCfg>(*xml);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/config/cfg_fields.h"

namespace OrvBasic::Common {

class XmlTool {
 public:
  // The XML text of `sourceObj`; none for no object. The root element is `xmlRootName`, or
  // the class name when that is empty or not a valid element name (the latter warned).
  template <CfgRecord T>
  static std::optional<std::string> SaveToXml(const T* sourceObj, std::string_view xmlRootName = {}) {
    if (!sourceObj) return std::nullopt;
    // The writer only reads the fields; VisitFields is one non-const list for reading and writing.
    T& source = const_cast<T&>(*sourceObj);
    return Save([&source](CfgFields& f) { source.VisitFields(f); }, xmlRootName, CfgClassName(typeid(T)));
  }

  // A T read from XML text; none for empty text, text that does not parse or a field that
  // does not read as its type (logged, naming `what`). Fields the text lacks keep T's
  // defaults; the root element's name is not checked.
  template <CfgRecord T>
  static std::optional<T> LoadFromXml(std::string_view xml, std::string_view what = "xml") {
    if (xml.empty()) return std::nullopt;
    T obj{};
    if (!Load(xml, what, [&obj](CfgFields& f) { obj.VisitFields(f); })) return std::nullopt;
    return obj;
  }

  // The untyped forms behind the templates.
  static std::string Save(const std::function<void(CfgFields&)>& visit, std::string_view xmlRootName,
                          const std::string& className);
  static bool Load(std::string_view xml, std::string_view what, const std::function<void(CfgFields&)>& visit);

  // A name an element may carry: a letter, '_' or ':' (or any non-ASCII byte) first, then also
  // digits, '-' and '.'; nothing else, and not empty.
  static bool IsElementName(std::string_view name);
};

}  // namespace OrvBasic::Common

// CfgFields: how a configuration class lists its fields once for every format it is read from
// or written to (JSON, XML). A class declares
//
//   void VisitFields(CfgFields& f) { f.Field("speed", speed); f.Field("names", names); }
//
// and the same list serves the JSON reader, the XML reader and the XML writer, so a key is
// never spelled two ways. Fields are scalars (bool, int32_t, int64_t, float, double,
// std::string), records with a VisitFields of their own, and std::vector of either.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace OrvBasic::Common {

class CfgFields;

template <class T>
concept CfgRecord = requires(T& t, CfgFields& f) { t.VisitFields(f); };

// The short name of a class (namespaces and template arguments dropped), e.g. "SoundCfg";
// used in log lines and as the XML element name of records.
std::string CfgClassName(const std::type_info& type);

class CfgFields {
 public:
  virtual ~CfgFields() = default;

  // An empty key names the current node itself (a list item).
  virtual void Field(std::string_view key, bool& value) = 0;
  virtual void Field(std::string_view key, int32_t& value) = 0;
  virtual void Field(std::string_view key, int64_t& value) = 0;
  virtual void Field(std::string_view key, float& value) = 0;
  virtual void Field(std::string_view key, double& value) = 0;
  virtual void Field(std::string_view key, std::string& value) = 0;

  template <CfgRecord T>
  void Field(std::string_view key, T& record) {
    Record(key, CfgClassName(typeid(T)), [&record](CfgFields& f) { record.VisitFields(f); });
  }

  template <class T>
  void Field(std::string_view key, std::vector<T>& items) {
    std::optional<size_t> count = BeginList(key, items.size(), ItemName<T>());
    if (!count) return;
    items.resize(*count);
    for (size_t i = 0; i < *count; ++i) {
      ListItem(i, [&items, i](CfgFields& item) {
        if constexpr (std::is_same_v<T, bool>) {
          bool b = items[i];  // std::vector<bool> hands out proxies, not bool&
          item.Field({}, b);
          items[i] = b;
        } else {
          item.Field({}, items[i]);
        }
      });
    }
  }

 protected:
  // A record under `key` (empty: the current node): `visit` runs with its fields. Readers skip
  // an absent record; `typeName` names the element a writer makes for a list item.
  virtual void Record(std::string_view key, const std::string& typeName,
                      const std::function<void(CfgFields&)>& visit) = 0;
  // Writing: opens a list of `count` items named `itemName` and answers `count`. Reading:
  // answers the length of the list under `key`, or none when it is absent or not a list.
  virtual std::optional<size_t> BeginList(std::string_view key, size_t count, const std::string& itemName) = 0;
  // Visits item `index` of the list opened last.
  virtual void ListItem(size_t index, const std::function<void(CfgFields&)>& visit) = 0;

 private:
  template <class T>
  struct IsVector : std::false_type {};
  template <class U>
  struct IsVector<std::vector<U>> : std::true_type {
    using Item = U;
  };

  // The element name of a list item in XML: the XML Schema name of a scalar, the class name
  // of a record, "ArrayOf" + the item name of a nested list.
  template <class T>
  static std::string ItemName() {
    if constexpr (std::is_same_v<T, bool>) return "boolean";
    else if constexpr (std::is_same_v<T, int32_t>) return "int";
    else if constexpr (std::is_same_v<T, int64_t>) return "long";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, double>) return "double";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (CfgRecord<T>) return CfgClassName(typeid(T));
    else if constexpr (IsVector<T>::value) {
      std::string inner = ItemName<typename IsVector<T>::Item>();
      if (!inner.empty() && inner[0] >= 'a' && inner[0] <= 'z') inner[0] = static_cast<char>(inner[0] - 'a' + 'A');
      return "ArrayOf" + inner;
    } else {
      static_assert(CfgRecord<T>, "a configuration field is a scalar, a record or a vector of them");
      return {};
    }
  }
};

}  // namespace OrvBasic::Common

// The JSON reader of CfgFields over nlohmann-json, parsing without exceptions.
#include "services/config/cfg_json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/log.h"

namespace OrvBasic::Common {

namespace {

using nlohmann::json;

// Reads one JSON node. Record and ListItem build a child reader for each nested node, and all of
// them share one error string. The first fault fills it, after which Member finds nothing and the
// remaining fields keep their values. The document and the error string must outlive every reader.
class JsonReader final : public CfgFields {
 public:
  JsonReader(const json& node, std::string path, std::string& error) : node_(node), path_(std::move(path)), error_(error) {}

  void Field(std::string_view key, bool& value) override {
    Scalar(key, value, "true or false", [](const json& j, bool& v) {
      if (!j.is_boolean()) return false;
      v = j.get<bool>();
      return true;
    });
  }
  void Field(std::string_view key, int32_t& value) override {
    Scalar(key, value, "a 32-bit integer", [](const json& j, int32_t& v) {
      int64_t wide = 0;
      // Goes through 64 bits so that 2147483648 is refused rather than wrapped to a negative
      // number. A number written as 1.0 is refused as well, because it parses as floating point.
      if (!ToInt64(j, wide) || wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return false;
      v = static_cast<int32_t>(wide);
      return true;
    });
  }
  void Field(std::string_view key, int64_t& value) override {
    Scalar(key, value, "a 64-bit integer", [](const json& j, int64_t& v) { return ToInt64(j, v); });
  }
  void Field(std::string_view key, float& value) override {
    Scalar(key, value, "a number in float range", [](const json& j, float& v) {
      if (!j.is_number()) return false;
      const double d = j.get<double>();
      // Compared as a double before narrowing, since converting an out-of-range double to float is
      // undefined; 1e39 is refused here.
      if (std::abs(d) > std::numeric_limits<float>::max()) return false;
      v = static_cast<float>(d);
      return true;
    });
  }
  void Field(std::string_view key, double& value) override {
    Scalar(key, value, "a number", [](const json& j, double& v) {
      // Integers pass too, so 3 reads as 3.0.
      if (!j.is_number()) return false;
      v = j.get<double>();
      return true;
    });
  }
  void Field(std::string_view key, std::string& value) override {
    Scalar(key, value, "a string", [](const json& j, std::string& v) {
      if (!j.is_string()) return false;
      v = j.get<std::string>();
      return true;
    });
  }

 protected:
  // An absent or null record is left as the caller initialised it. The type name matters to
  // writers only.
  void Record(std::string_view key, const std::string&, const std::function<void(CfgFields&)>& visit) override {
    const json* j = Member(key);
    if (!j) return;
    if (!j->is_object()) return Fail(key, "an object");
    JsonReader child(*j, PathOf(key), error_);
    visit(child);
  }
  std::optional<size_t> BeginList(std::string_view key, size_t, const std::string&) override {
    // Reset first, so a list that is absent or of the wrong kind cannot leave ListItem reading the
    // previous one.
    list_ = nullptr;
    const json* j = Member(key);
    if (!j) return std::nullopt;
    if (!j->is_array()) {
      Fail(key, "a list");
      return std::nullopt;
    }
    list_ = j;
    listPath_ = PathOf(key);
    // An empty list answers 0 and empties the vector, whereas an absent one answers none and keeps
    // the vector's items.
    return j->size();
  }
  void ListItem(size_t index, const std::function<void(CfgFields&)>& visit) override {
    if (!list_ || index >= list_->size() || !error_.empty()) return;
    // Each item gets its own reader with its own list_, so a nested list does not disturb the
    // outer one; paths grow like "rows[1][0]".
    JsonReader item((*list_)[index], listPath_ + "[" + std::to_string(index) + "]", error_);
    visit(item);
  }

 private:
  static bool ToInt64(const json& j, int64_t& v) {
    // Tested before is_number_integer, which is also true for unsigned values: 9223372036854775808
    // would otherwise turn negative in the conversion.
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
      v = static_cast<int64_t>(u);
      return true;
    }
    if (!j.is_number_integer()) return false;
    v = j.get<int64_t>();
    return true;
  }

  // The value under `key` (empty: this node); none when absent or null, or after a fault.
  const json* Member(std::string_view key) const {
    if (!error_.empty()) return nullptr;
    const json* j = &node_;
    if (!key.empty()) {
      // List items can be of any kind, and a key lookup on one that is not an object counts as
      // absent.
      if (!node_.is_object()) return nullptr;
      auto it = node_.find(key);
      if (it == node_.end()) return nullptr;
      j = &*it;
    }
    return j->is_null() ? nullptr : j;
  }

  // Converts into a copy, so a value of the wrong kind leaves the field untouched and only records
  // the fault.
  template <class V, class Convert>
  void Scalar(std::string_view key, V& value, const char* expected, Convert convert) {
    const json* j = Member(key);
    if (!j) return;
    V read = value;
    if (convert(*j, read)) {
      value = std::move(read);
    } else {
      Fail(key, expected);
    }
  }

  // Under path "sounds[2]" the key "volume" gives "sounds[2].volume"; at the root the key stands
  // alone.
  std::string PathOf(std::string_view key) const {
    if (key.empty()) return path_;
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }
  void Fail(std::string_view key, const char* expected) {
    // Keeps the first fault only, since later ones could merely follow from it.
    if (error_.empty()) error_ = "field \"" + PathOf(key) + "\": expected " + expected;
  }

  const json& node_;
  std::string path_;
  std::string& error_;
  const json* list_ = nullptr;
  std::string listPath_;
};

}  // namespace

// Returns false after logging one line prefixed with `what`. Fields read before a fault keep their
// new values, so a caller that needs all or nothing must visit a temporary. Keys nobody asks for
// are ignored.
bool ReadCfgJson(std::string_view text, std::string_view what, const std::function<void(CfgFields&)>& visit) {
  // Without exceptions, a syntax error or empty text comes back as a discarded value, which the
  // next check catches.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    engine::Log::Error(std::string(what) + ": not valid JSON");
    return false;
  }
  if (!doc.is_object()) {
    engine::Log::Error(std::string(what) + ": expected a JSON object at the top");
    return false;
  }
  std::string error;
  JsonReader root(doc, {}, error);
  visit(root);
  if (!error.empty()) {
    engine::Log::Error(std::string(what) + ": " + error);
    return false;
  }
  return true;
}

}  // namespace OrvBasic::Common

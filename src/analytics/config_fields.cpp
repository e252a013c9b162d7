// Reading configuration asset fields with their types checked.
#include "analytics/config_fields.h"

#include <limits>

namespace InformationCollection::config_fields {

namespace {

// Looks a field up, checks its JSON type and only then assigns it, so a failed read leaves the
// caller's value untouched. The Read overloads share Field, where null means absent and counts as
// success, and Fail, which fills in the error and returns false for them to pass on.
const nlohmann::json* Field(const nlohmann::json& asset, const char* name) {
  // An asset that is not an object has no fields, so each Read succeeds and defaults stay.
  if (!asset.is_object()) return nullptr;
  auto it = asset.find(name);
  return it == asset.end() ? nullptr : &*it;
}

bool Fail(std::string& error, const char* name, const char* expected) {
  error = std::string("field \"") + name + "\" should be " + expected;
  return false;
}

}  // namespace

bool Read(const nlohmann::json& asset, const char* name, std::string& out, std::string& error) {
  const nlohmann::json* field = Field(asset, name);
  if (field == nullptr) return true;
  // A field present with JSON null is not absent: it fails here.
  if (!field->is_string()) return Fail(error, name, "a string");
  out = field->get<std::string>();
  return true;
}

bool Read(const nlohmann::json& asset, const char* name, int32_t& out, std::string& error) {
  const nlohmann::json* field = Field(asset, name);
  if (field == nullptr) return true;
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // A number written as 5.0 is stored as floating point, so it skips this block and is refused
  // below.
  if (field->is_number_integer()) {
    // Unsigned values beyond int64 read as negative through get<int64_t>; check them apart.
    if (field->is_number_unsigned() && field->get<uint64_t>() > static_cast<uint64_t>(kMax)) {
      return Fail(error, name, "a whole number in the 32-bit range");
    }
    const int64_t value = field->get<int64_t>();
    if (value < kMin || value > kMax) return Fail(error, name, "a whole number in the 32-bit range");
    out = static_cast<int32_t>(value);
    return true;
  }
  return Fail(error, name, "a whole number in the 32-bit range");
}

bool Read(const nlohmann::json& asset, const char* name, bool& out, std::string& error) {
  const nlohmann::json* field = Field(asset, name);
  if (field == nullptr) return true;
  // No conversion is made: 0, 1 and "true" are refused.
  if (!field->is_boolean()) return Fail(error, name, "true or false");
  out = field->get<bool>();
  return true;
}

}  // namespace InformationCollection::config_fields

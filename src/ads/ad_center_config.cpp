// Reading the ad-rule configuration from JSON.
#include "ads/ad_center_config.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace OrvBasic::AD {

namespace {

using nlohmann::json;

// Turns JSON text into an ADCenterConfig, giving up on the whole document as soon as an entry
// cannot be read. FromJson parses the text and walks both lists through a single Reader, which
// keeps its first error for the length of the call. The scalar getters return true for an absent
// key and leave the output alone, so the struct defaults stand. Array returns null both for an
// absent key and for a wrong type, so its callers must look at the error text to tell the two
// apart.
struct Reader {
  std::string error;

  bool Int(const json& obj, const char* key, int32_t& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // Must come before the is_number_integer test, which is also true for unsigned values. Read as
    // int64_t, 18446744073709551615 would become -1 and pass the range check below; compared here
    // as unsigned, it is refused, as is 3000000000.
    if (it->is_number_unsigned()) {
      if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return Fail(key, "a 32-bit whole number");
      out = static_cast<int32_t>(it->get<uint64_t>());
      return true;
    }
    if (it->is_number_integer()) {
      auto v = it->get<int64_t>();
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int32_t>(v);
        return true;
      }
    }
    return Fail(key, "a 32-bit whole number");
  }
  bool Float(const json& obj, const char* key, float& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return Fail(key, "a number");
    double v = it->get<double>();
    // Checked while still a double, because casting a value beyond float's range is undefined.
    // 1e39 is refused here, while 30 goes through.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return Fail(key, "a number in float range");
    out = static_cast<float>(v);
    return true;
  }
  bool String(const json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return Fail(key, "a string");
    out = it->get<std::string>();
    return true;
  }
  const json* Array(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) {
      Fail(key, "an array");
      return nullptr;
    }
    return &*it;
  }
  bool Fail(const char* key, const char* expected) {
    if (error.empty()) error = std::string(key) + " is not " + expected;
    return false;
  }
};

}  // namespace

std::optional<ADCenterConfig> ADCenterConfig::FromJson(const std::string& text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<ADCenterConfig> {
    if (error) *error = why;
    return std::nullopt;
  };
  // With exceptions turned off, malformed text comes back as a discarded value instead of a throw.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object()) return fail("not a JSON object");

  Reader r;
  ADCenterConfig cfg;
  if (const json* ads = r.Array(doc, "ADInfo")) {
    for (const auto& item : *ads) {
      if (!item.is_object()) return fail("an ADInfo entry is not an object");
      ADStruct s;
      if (!r.Int(item, "Id", s.Id) || !r.Int(item, "ADMgrType", s.ADMgrType) || !r.String(item, "ADId", s.ADId))
        return fail("ADInfo: " + r.error);
      cfg.ADInfo->push_back(std::move(s));
    }
  }
  if (const json* rules = r.Array(doc, "RuleInfo")) {
    for (const auto& item : *rules) {
      if (!item.is_object()) return fail("a RuleInfo entry is not an object");
      RuleStruct s;
      if (!r.Int(item, "Id", s.Id) || !r.Float(item, "PlayDur", s.PlayDur)) return fail("RuleInfo: " + r.error);
      if (const json* ads = r.Array(item, "Ads")) {
        for (const auto& id : *ads) {
          // The integer test comes first so that get is not called on a string or object. An
          // unsigned value above the int64_t range can read as negative and slip past the lower
          // bound, so the upper bound is compared as unsigned.
          if (!id.is_number_integer() || id.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
              (id.is_number_unsigned() ? id.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                       : id.get<int64_t>() > std::numeric_limits<int32_t>::max()))
            return fail("RuleInfo: Ads holds something that is not a 32-bit whole number");
          s.Ads.push_back(static_cast<int32_t>(id.get<int64_t>()));
        }
      }
      // Catches an Ads value that is present but not an array; a rule with no Ads key passes with
      // an empty list.
      if (!r.error.empty()) return fail("RuleInfo: " + r.error);
      cfg.RuleInfo->push_back(std::move(s));
    }
  }
  // Catches ADInfo or RuleInfo being present with a wrong type, which the null from Array alone
  // would pass off as a missing list.
  if (!r.error.empty()) return fail(r.error);
  return cfg;
}

}  // namespace OrvBasic::AD

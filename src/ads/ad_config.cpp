// Reading a network's unit list from its configuration asset.
#include "ads/ad_config.h"

#include <nlohmann/json.hpp>

namespace OrvBasic::AD {

// Ties each ad kind to its own list and fills those lists from JSON. FromJson uses this switch to
// find where the entries of a kind go, so a new kind needs a case here as well as a list. The
// pointer returned refers to a member of this asset and is good only while the asset lives.
ADConfig::EntryList* ADConfigAsset::GetADInfo(ADType type) {
  switch (type) {
    case ADType::RewardedVideo: return &RewardedVideo;
    case ADType::InterstitialVideo: return &InterstitialVideo;
    case ADType::Interstitial: return &Interstitial;
    case ADType::Native: return &Native;
    case ADType::Banner: return &Banner;
    case ADType::None: break;
  }
  return nullptr;
}

std::optional<ADConfigAsset> ADConfigAsset::FromJson(const std::string& text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<ADConfigAsset> {
    if (error) *error = why;
    return std::nullopt;
  };
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object()) return fail("not a JSON object");
  ADConfigAsset cfg;
  for (ADType type : kAllADTypes) {
    // GetADInfo returns null for None, and its result is dereferenced below.
    if (type == ADType::None) continue;
    auto it = doc.find(ADTypeName(type));
    if (it == doc.end()) continue;
    if (!it->is_array()) return fail(ADTypeName(type) + " is not an array");
    EntryList& list = *cfg.GetADInfo(type);
    for (const auto& item : *it) {
      // For a non-object, end() is only a filler: the is_object test on the next line decides
      // before id is used.
      auto id = item.is_object() ? item.find("adUnitId") : item.end();
      if (!item.is_object() || id == item.end() || !id->is_string())
        return fail(ADTypeName(type) + ": an entry without a string adUnitId");
      auto entry = std::make_shared<ADStruct>();
      entry->adUnitId = id->get<std::string>();
      list.push_back(std::move(entry));
    }
  }
  return cfg;
}

}  // namespace OrvBasic::AD

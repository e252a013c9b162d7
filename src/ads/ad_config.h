// ADConfig: a network's designer-edited list of ad unit ids per ad kind, loaded by its network
// manager from the configuration asset "<network>Config_Android" in data/resources. Each entry
// records whether a live unit has claimed it, so one ad unit id serves one unit at a time.
//
// The asset is a JSON object keyed by kind name, each an array of entries:
//   {"RewardedVideo": [{"adUnitId": "..."}], "Banner": [{"adUnitId": "..."}]}
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_types.h"

namespace OrvBasic::AD {

class ADConfig {
 public:
  struct ADStruct {
    std::string adUnitId;
    bool used = false;  // a live unit holds this entry; cleared when that unit is unloaded
  };
  // Shared so a unit keeps its entry even after its manager (and this list) is gone.
  using Entry = std::shared_ptr<ADStruct>;
  using EntryList = std::vector<Entry>;

  virtual ~ADConfig() = default;
  // The entries of one kind, or null when the asset has none for it.
  virtual EntryList* GetADInfo(ADType type) = 0;
};

// The unit list read from a configuration asset: the concrete ADConfig every network uses.
class ADConfigAsset : public ADConfig {
 public:
  EntryList* GetADInfo(ADType type) override;

  // The list of a JSON document; none when the text does not parse, is not an object, or an
  // entry is not an object with a string "adUnitId". Unknown keys are ignored.
  static std::optional<ADConfigAsset> FromJson(const std::string& text, std::string* error = nullptr);

  EntryList RewardedVideo, InterstitialVideo, Interstitial, Native, Banner;
};

}  // namespace OrvBasic::AD

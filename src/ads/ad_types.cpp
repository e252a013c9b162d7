// Names of the ad networks and ad kinds.
#include "ads/ad_types.h"

namespace OrvBasic::AD {

// Translates network and kind values into the names used as lookup keys, and checks raw network
// numbers before they become enumeration values.
std::string ADMgrTypeName(ADMgrType type) {
  switch (type) {
    case ADMgrType::ADMOB: return "ADMOB";
    case ADMgrType::AudienceNetwork: return "AudienceNetwork";
    case ADMgrType::Mintegral: return "Mintegral";
    case ADMgrType::Union: return "Union";
    case ADMgrType::TopOn: return "TopOn";
    case ADMgrType::AD4399: return "AD4399";
    case ADMgrType::Upltv: return "Upltv";
  }
  return {};
}

std::optional<ADMgrType> ADMgrTypeFromInt(int32_t value) {
  // Relies on the values running from 0 to Upltv without gaps: 6 gives Upltv, while -1 and 7 give
  // nullopt. A network added after Upltv must move this bound.
  if (value < 0 || value > static_cast<int32_t>(ADMgrType::Upltv)) return std::nullopt;
  return static_cast<ADMgrType>(value);
}

std::string ADTypeName(ADType type) {
  switch (type) {
    case ADType::None: return "None";
    case ADType::RewardedVideo: return "RewardedVideo";
    case ADType::InterstitialVideo: return "InterstitialVideo";
    case ADType::Interstitial: return "Interstitial";
    case ADType::Native: return "Native";
    case ADType::Banner: return "Banner";
  }
  return {};
}

std::string ADTypeUnitClass(ADType type) {
  if (type == ADType::None) return {};
  std::string name = ADTypeName(type);
  // An unknown kind stays empty instead of becoming a bare "AD".
  return name.empty() ? name : "AD" + name;
}

}  // namespace OrvBasic::AD

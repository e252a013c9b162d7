// The ad layer's small enumerations: which network (ADMgrType) and which kind of ad (ADType),
// with the names that the class registry and the per-network unit lists are keyed by.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace OrvBasic::AD {

enum class ADMgrType : int32_t {
  ADMOB = 0,
  AudienceNetwork = 1,
  Mintegral = 2,
  Union = 3,
  TopOn = 4,
  AD4399 = 5,
  Upltv = 6,
};

enum class ADType : int32_t {
  None = 0,
  RewardedVideo = 1,
  InterstitialVideo = 2,
  Interstitial = 3,
  Native = 4,
  Banner = 5,
};

// The enumeration name ("ADMOB", "TopOn"); empty for a number that is no network.
std::string ADMgrTypeName(ADMgrType type);
// The network of a configuration number, none when the number names no network.
std::optional<ADMgrType> ADMgrTypeFromInt(int32_t value);

// The enumeration name of a kind ("RewardedVideo"); empty for a number that is no kind.
std::string ADTypeName(ADType type);
// The network-independent unit class of a kind ("ADRewardedVideo"); empty for None.
std::string ADTypeUnitClass(ADType type);

// Every kind in enumeration order, None first.
inline constexpr ADType kAllADTypes[] = {ADType::None,         ADType::RewardedVideo, ADType::InterstitialVideo,
                                         ADType::Interstitial, ADType::Native,        ADType::Banner};

}  // namespace OrvBasic::AD

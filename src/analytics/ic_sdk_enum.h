// The analytics target mask: each back-end answers to one bit; a mask of 0 means every back-end.
// Also the currencies a purchase can be reported in.
#pragma once

#include <cstdint>

namespace InformationCollection {

enum class IcSdkEnum : int32_t {
  All = 0,
  VOR = 1,
  AppsFlyer = 2,
  FacebookAnalytics = 4,
  TalkingData = 8,
  AppsFlyerProcessing = 16,
  SuperDream = 32,
  Adjust = 64,
  TalkingDataGame = 128,
  TalkingDataApp = 256,
  Tenjin = 512,
  GameAnalytics = 1024,
};

constexpr IcSdkEnum operator|(IcSdkEnum a, IcSdkEnum b) {
  return static_cast<IcSdkEnum>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr IcSdkEnum operator&(IcSdkEnum a, IcSdkEnum b) {
  return static_cast<IcSdkEnum>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

// True when a back-end answering to `bits` is a target of `mask`: every bit of it is in the
// mask, or the mask is All.
constexpr bool MaskReaches(IcSdkEnum mask, IcSdkEnum bits) {
  return mask == IcSdkEnum::All || (mask & bits) == bits;
}

enum class CurrencyEnum : int32_t { USD = 0, CNY = 1, EUR = 2 };

// The enumeration name ("USD", "CNY", "EUR"), which back-ends pass on as the currency code;
// an out-of-range value reads as "USD".
const char* CurrencyName(CurrencyEnum currency);

}  // namespace InformationCollection

// Fuzzes the ad centre's rule configuration and the ad unit list readers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/ad_center_config.h"
#include "ads/ad_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  if (data[0] & 1) {
    if (!OrvBasic::AD::ADCenterConfig::FromJson(text, &error) && error.empty()) __builtin_trap();
  } else {
    if (!OrvBasic::AD::ADConfigAsset::FromJson(text, &error) && error.empty()) __builtin_trap();
  }
  return 0;
}

// OrvSDK: the bridge to the phone's native SDK. This platform has no native layer, so every
// question gets the answer the bridge gives on an unknown Android device.
#pragma once

#include <string>

class OrvSDK {
 public:
  static std::string GetPhoneBrand() { return kUnknown; }
  static std::string GetOperators() { return kUnknown; }

  static constexpr const char* kUnknown = "android_Unknow";
};

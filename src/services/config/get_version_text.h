// GetVersionText: the version label. Placed on an object with a Text, it writes
// "V" + version + "_K" + game kind + "_P" + platform when created, e.g. "V1.2_K19_P1".
// The application sets the three values at start (the layers below the game do not know them).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace OrvBasic::Common {

class GetVersionText : public engine::Component {
 public:
  static void Settings(std::string version, int32_t gameKind, int32_t platform);
  static std::string Label();

  void Awake() override;

 private:
  static inline std::string version_ = "1.0";
  static inline int32_t gameKind_ = 0;
  static inline int32_t platform_ = 0;
};

}  // namespace OrvBasic::Common

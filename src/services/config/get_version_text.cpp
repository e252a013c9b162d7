// GetVersionText: fills its object's Text with the version label.
#include "services/config/get_version_text.h"

#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"

namespace OrvBasic::Common {

// The values are shared by the whole class, and a label already written does not follow them, so
// this has to run before Awake.
void GetVersionText::Settings(std::string version, int32_t gameKind, int32_t platform) {
  version_ = std::move(version);
  gameKind_ = gameKind;
  platform_ = platform;
}

// With nothing set, the defaults give "V1.0_K0_P0".
std::string GetVersionText::Label() {
  return "V" + version_ + "_K" + std::to_string(gameKind_) + "_P" + std::to_string(platform_);
}

// The label is written once, into a Text on the same object.
void GetVersionText::Awake() {
  if (auto* text = gameObject().GetComponent<engine::Text>()) {
    text->text(Label());
  } else {
    engine::Log::Warning("GetVersionText on \"" + name() + "\": no Text to write the version into");
  }
}

}  // namespace OrvBasic::Common

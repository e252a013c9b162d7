// Names of the UI layers.
#include "ui/framework/ui_type.h"

namespace OrvBasic::UI {

const char* UITypeName(UIType type) {
  switch (type) {
    case UIType::HUDUI: return "HUDUI";
    case UIType::SceneBack: return "SceneBack";
    case UIType::SceneUI: return "SceneUI";
    case UIType::WindowUI: return "WindowUI";
    case UIType::WarningUI: return "WarningUI";
    case UIType::BannerUI: return "BannerUI";
    case UIType::LoadingUI: return "LoadingUI";
    case UIType::DisplayUI: return "DisplayUI";
    case UIType::TopUI: return "TopUI";
  }
  // Reached only by a value that matches no enumerator, such as 3 or 150 cast to UIType; callers
  // still get a valid string, not a null pointer.
  return "";
}

}  // namespace OrvBasic::UI

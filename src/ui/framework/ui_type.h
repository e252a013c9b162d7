// UIType: the fixed layers screens are sorted into, from back to front, with the depth and
// sorting each layer node gets.
#pragma once

#include <array>
#include <cstdint>

namespace OrvBasic::UI {

enum class UIType : int32_t {
  HUDUI = 0,
  SceneBack = 1,
  SceneUI = 2,
  WindowUI = 100,
  WarningUI = 200,
  BannerUI = 300,
  LoadingUI = 400,
  DisplayUI = 500,
  TopUI = 600,
};

// Every layer in ascending order of value: the order the layer nodes are made in.
inline constexpr std::array<UIType, 9> kAllUITypes = {
    UIType::HUDUI,     UIType::SceneBack, UIType::SceneUI,   UIType::WindowUI, UIType::WarningUI,
    UIType::BannerUI,  UIType::LoadingUI, UIType::DisplayUI, UIType::TopUI,
};

// The enumerator's name, which is also the name of its layer node; "" for a value that is none.
const char* UITypeName(UIType type);

}  // namespace OrvBasic::UI

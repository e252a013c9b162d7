// Pictures of the picker cards, drawn in code: a plane per skin, a terrain disc per map, the
// padlock and the card button faces. Registered in the SpriteRegistry under the names the
// tables give (the skins' and maps' shopSprite), unless a sprite of that name already exists.
#pragma once

#include <string>

#include "engine/ui/sprite.h"

namespace CardArt {

inline constexpr const char* kUseFace = "ui/sf_use";            // card button entry 0: "USE"
inline constexpr const char* kLockedFace = "ui/sf_locked";      // entry 1
inline constexpr const char* kSelectedFace = "ui/sf_selected";  // entry 2: "SELECTED"
inline constexpr const char* kLock = "ui/sf_lock";

// The skin picture `name` (the i-th skin of the table picks its colours).
engine::SpritePtr Skin(const std::string& name, int32_t index);
// The map picture `name` (the i-th map of the table picks its terrain colours).
engine::SpritePtr Map(const std::string& name, int32_t index);
// One of the names above.
engine::SpritePtr Named(const std::string& name);

}  // namespace CardArt

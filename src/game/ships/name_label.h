// NameLabel: the 3-D text above a host ship (its name in the ship's colour). The ship keeps it
// facing the main camera; the renderer draws it where a display exists.
#pragma once

#include "engine/render/text3d.h"

// `text`, `color` and `fontSize` come from the engine's 3-D text (a line is `fontSize` times
// `characterSize` world units tall).
class NameLabel : public engine::TextLabel3D {};

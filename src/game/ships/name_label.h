// NameLabel: the 3-D text above a host ship (its name in the ship's colour). The ship keeps it
// facing the main camera; the renderer draws it where a display exists.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

class NameLabel : public engine::Component {
 public:
  std::string text;
  engine::Color color = engine::Color::white();
  float fontSize = 1.0f;  // world units per line
};

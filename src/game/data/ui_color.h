// UIColor: one entry of the colour palette. A ship's colour index selects an entry and the
// per-colour materials of ships, bullets and food.
#pragma once

#include "engine/core/color.h"

struct UIColor {
  engine::Color LightColor;   // name text, kill notices, trails, bullet particles, ranking highlights
  engine::Color BottomColor;  // the darker variant the screens use
};

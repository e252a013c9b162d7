// GrayscaleEffect: while enabled, the graphic on the same object is drawn in greyscale (the
// draw list carries the flag; the renderer turns the colour into its luminance). Used to grey
// out locked cards and buttons the player cannot afford.
#pragma once

#include "engine/core/component.h"

namespace engine {

class GrayscaleEffect : public Component {
 public:
  GrayscaleEffect() = default;
  GrayscaleEffect(const GrayscaleEffect&) = default;
};

}  // namespace engine

// RectMask: clips everything under its object to its rectangle, for drawing and for the
// pointer alike (a scroll view's viewport). The clip is the rectangle's bounds on screen.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask : public Component {
 public:
  RectMask() = default;
  RectMask(const RectMask&) = default;
};

}  // namespace engine

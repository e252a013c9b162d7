// GraphicRaycaster: marks a canvas (and the canvases nested in it) as one the event system
// raycasts; graphics of a canvas without one above them are drawn but never hit.
#pragma once

#include "engine/core/component.h"

namespace engine {

class GraphicRaycaster : public Component {
 public:
  GraphicRaycaster() = default;
  GraphicRaycaster(const GraphicRaycaster&) = default;
};

}  // namespace engine

// Empty4Raycast: an invisible touch target. It draws nothing but, being a graphic, still takes
// the pointer over its rectangle.
#pragma once

#include "engine/ui/graphic.h"

namespace OrvBasic::UI {

class Empty4Raycast : public engine::Graphic {
 public:
  void PopulateMesh(engine::UIMesh&, const engine::UIMeshContext&) const override {}
};

}  // namespace OrvBasic::UI

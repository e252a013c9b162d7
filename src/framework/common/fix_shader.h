// FixShader: an editor-only component the editor uses to re-bind an object's shaders. Only an
// editor build sets InEditor, so the game itself never adds one.
#pragma once

#include "engine/core/component.h"

namespace engine {
class SceneObject;
}

class FixShader : public engine::Component {
 public:
  static inline bool InEditor = false;

  // Adds a FixShader to `go` when running in the editor and it has none yet.
  static void Register(engine::SceneObject* go);
};

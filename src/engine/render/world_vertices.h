// Vertex records of the world's streamed geometry: coloured triangles (trail ribbons and
// particle quads) and textured ones (3-D text glyphs), in world space.
#pragma once

#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace engine {

struct ColoredVertex {
  Vector3 position;
  Color color;
};

struct TexturedVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

// Camera axes a billboard is laid out on, and the eye point ribbons turn towards.
struct ViewAxes {
  Vector3 eye;
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
  // Screen pixels per world unit at unit distance from the eye; 0 draws everything in full
  // (no stand-ins for what covers only a pixel or two).
  float pixelsPerUnit = 0;
};

}  // namespace engine

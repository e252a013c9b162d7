// RenderStats: what one rendered frame cost the GL, added up by every pass that draws.
#pragma once

#include <cstdint>

namespace engine {

struct RenderStats {
  int32_t drawCalls = 0;
  int32_t triangles = 0;
};

}  // namespace engine

// The generator the common utilities draw from: the engine's seeded one, so a seeded run
// draws the same names and picks. Without a running engine (a tool, a static initialiser) a
// process-wide fallback answers instead of aborting.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace common_detail {

inline engine::Random& RandomSource() {
  if (engine::Engine* e = engine::Engine::TryGet()) return e->random();
  static engine::Random fallback(0);
  return fallback;
}

}  // namespace common_detail

// A GameMain awake on its own object but never started (no frame runs, so no match world is
// built): tests set the tables it holds and read the managers it created.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/flow/game_main.h"

namespace skyhull_test {

inline GameMain& BareGameMain(engine::Scene& scene) {
  return *scene.CreateObject("GameMain")->AddComponent<GameMain>();
}

}  // namespace skyhull_test

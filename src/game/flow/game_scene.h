// BuildGameScene: the single game scene. A "GameScene" root for the match world, the camera
// rig "TMCam" with the main camera "MCam", the orthographic radar camera "Cam", the UI camera
// "UICam", the UI root ("Canvas" with its "Main" child, and the event system), and the
// "GameMain" object with its SceneReflection, the run's tables and the screen seam, wired
// before GameMain wakes. Used by the app and by tests.
#pragma once

#include <memory>

#include "game/flow/screen_seams.h"

namespace engine {
class Engine;
}
class GameMain;
struct GameTables;

// The tables must outlive the scene. `screens` null: the do-nothing seam. The flow switches to
// Hall at the first frame (GameMain's Start).
GameMain* BuildGameScene(engine::Engine& engine, GameTables& tables, std::unique_ptr<ScreenSeams> screens);

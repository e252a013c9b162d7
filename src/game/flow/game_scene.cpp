// BuildGameScene: cameras, canvas and the entry object of the game scene.
#include "game/flow/game_scene.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_root.h"
#include "engine/prefs/prefs_store.h"
#include "game/data/map_config.h"
#include "game/flow/fire_effects.h"
#include "game/flow/game_main.h"
#include "game/flow/game_tables.h"
#include "game/flow/hall_formation.h"
#include "game/flow/scene_reflection.h"
#include "game/data/skyhull_config.h"
#include "progression/stored_profile_check.h"

namespace {

// The profile's keys and the ones the tables name: unlock flags (0 or 1) and map records.
std::vector<StoredKeyRule> ProfileRules(const GameTables& tables) {
  std::vector<StoredKeyRule> rules = StoredProfileRules();
  auto addUnlock = [&rules](const std::string& key) {
    if (!key.empty()) rules.push_back({key, StoredKeyRule::Shape::Int, 0, 1});
  };
  if (tables.SkyhullCfg) {
    for (const auto& row : tables.SkyhullCfg->SkyhullConfigStructs) addUnlock(row.airSkinCfg.key);
  }
  if (tables.mapConfig) {
    for (const MapStruct& map : tables.mapConfig->MapStructs) {
      addUnlock(map.key);
      if (!map.key.empty()) rules.push_back({map.key + "record", StoredKeyRule::Shape::Int});
    }
  }
  return rules;
}

}  // namespace

GameMain* BuildGameScene(engine::Engine& engine, GameTables& tables, std::unique_ptr<ScreenSeams> screens) {
  // Before anything reads the profile, so a damaged value is repaired rather than read as a
  // default that the next payment would write over it.
  CheckStoredProfile(engine.prefs(), ProfileRules(tables));
  engine::Scene& scene = engine.scene();
  engine::Scene::BuildScope scope(scene);

  scene.CreateObject("GameScene");

  engine::SceneObject* rig = scene.CreateObject("TMCam");
  rig->transform().position(engine::Vector3(0, 30, 0));
  engine::SceneObject* mainCamObject = scene.CreateObject("MCam", &rig->transform());
  mainCamObject->tag(engine::Camera::kMainCameraTag);
  mainCamObject->transform().localPosition(engine::Vector3(0, 0, -10));
  auto* mainCam = mainCamObject->AddComponent<engine::Camera>();
  mainCam->fieldOfView(50);
  mainCam->farClipPlane(500);
  mainCam->cullingMask(mainCam->cullingMask() & ~(1 << engine::kUILayer));

  // The radar looks straight down from the rig; the player ship keeps its size at the rig
  // height minus 20.
  engine::SceneObject* radarObject = scene.CreateObject("Cam", &rig->transform());
  radarObject->transform().localEulerAngles(engine::Vector3(90, 0, 0));
  auto* radar = radarObject->AddComponent<engine::Camera>();
  radar->orthographic(true);
  radar->orthographicSize(10);
  radar->depth(-1);
  radar->enabled(false);  // it feeds the radar markers' conversions; nothing is drawn from it

  engine::SceneObject* uiCamObject = scene.CreateObject("UICam");
  auto* uiCam = uiCamObject->AddComponent<engine::Camera>();
  uiCam->orthographic(true);
  uiCam->depth(10);
  uiCam->clearFlags(engine::CameraClearFlags::Depth);
  uiCam->cullingMask(1 << engine::kUILayer);

  // The UI root: "Canvas" seen through the UI camera, its "Main" child the screens go under,
  // and the event system that turns the pointer into clicks.
  engine::UIRootOptions uiOptions;
  uiOptions.camera = uiCam;
  engine::SceneObject* canvasObject = engine::CreateUIRoot(scene, uiOptions).canvas;

  engine::SceneObject* mainObject = scene.CreateObject("GameMain");
  auto* reflection = mainObject->AddComponent<SceneReflection>();
  reflection->reflectObject = {
      {"MCam", mainCamObject}, {"TMCam", rig}, {"Cam", radarObject}, {"UICam", uiCamObject}, {"Canvas", canvasObject},
  };
  auto* main = mainObject->AddComponent<GameMain>();
  main->SceneReflection(reflection);
  main->SkyhullCfg(tables.SkyhullCfg.get());
  main->mainCfg(tables.mainCfg.get());
  main->UserCfg(tables.UserCfg.get());
  main->shopSkillCfg(tables.shopSkillCfg.get());
  main->SkyhullAICfg(tables.SkyhullAICfg.get());
  main->mapConfig(tables.mapConfig.get());
  main->screens(std::move(screens));
  mainObject->AddComponent<FireEffects>();
  mainObject->AddComponent<HallFormation>();
  return main;
}

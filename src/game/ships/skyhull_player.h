// SkyhullPlayer: the host ship the player controls. On top of the shared ship behaviour it
// steers by joystick, sizes its searchlight zone from the bought attack-range upgrade, follows
// skin and colour choices with its whole fleet, drives the main camera (hall view, the move
// into the match, following with height and field of view growing with the fleet), shows a
// marker while an enemy is in its zone, and ends the match when it is destroyed.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "game/data/sb_game_status.h"
#include "game/ships/player_turn.h"
#include "game/ships/skyhull_base.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Transform;
}  // namespace engine

class SkyhullPlayer : public SkyhullBase {
 public:
  static constexpr float kCameraTweenTime = 2.0f;
  static constexpr float kBaseFieldOfView = 55.0f;
  static constexpr float kMinFieldOfView = 40.0f;
  static constexpr float kMaxFieldOfView = 120.0f;
  // The radar camera sees this much less than the rig height.
  static constexpr float kRadarSizeOffset = 20.0f;

  SkyhullPlayer();
  ~SkyhullPlayer() override;

  // --- Fields, in the design's order -----------------------------------------------------
  engine::Ref<engine::Transform> CameraPos;     // where the main camera stands in the hall
  engine::Ref<engine::Transform> cameraParent;  // the camera rig, "TMCam"
  engine::Ref<engine::Camera> m_Camera;         // the main camera while the ship drives it
  engine::Ref<engine::Camera> m_RadarCamera;    // "Cam"
  std::unique_ptr<PlayerTurn> playerTurn;
  engine::Vector3 cameraPath;      // from the camera's start to MainConfig.CameraMovePostion
  engine::Vector3 startCameraPos;  // camera local position when the move began
  float t = 0.0f;                  // elapsed time of the camera move
  float cameraYoffset = 30.0f;     // rig height above the ship
  float camYoffsetSpeed = 1.5f;    // rig height per child plane
  float camfieldOfViewSpeed = 0.5f;
  engine::Ref<engine::SpriteRenderer> catchColorSP;  // red while an enemy is in the zone
  engine::Vector2 camYlimit{30.0f, 60.0f};           // lowest and highest rig height

  // --- Overrides ---------------------------------------------------------------------------
  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnShooterEnterOrExit(bool isStay) override;
  void OnBeDestroy(SkyhullBase* killer, const std::string& killerName) override;
  void CloseAllComponet() override;

  // --- Interfaces --------------------------------------------------------------------------
  void SetNickName(const std::string& name);
  void SetPlayerTurnAngle();
  void OnHallCameraPos(engine::Camera* cam);
  void OnWillPlayCameraPos();
  void TweenCamera();
  // Where TweenCamera takes the rig height and the field of view for a fleet of `children`.
  float CameraHeightFor(int32_t children) const;
  float FieldOfViewFor(int32_t children) const;

  void OnUpdateShopSkill(std::any);
  void OnGameStatus(SBGameStatus::GameStatus status);
  void OnUpdateSkinIndex(int32_t skinIndex);
  void OnUpdateColorIndex(int32_t colorIndex);

  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void DrawDebugOverlay();

  bool subscribed_ = false;
  int32_t overlayPanel_ = 0;
};

// UIRadar: the marker screen of one bot, held at the edge of the player's view while the bot is
// off screen, showing its score in its colour and pointing towards the view's centre.
// SkyhullRadar: the bot's side of it (the IBotRadar the bots ask for), which places, turns and
// shows or hides its marker after all frame updates.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/ui/rect.h"
#include "game/ai/bot_radar.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class GameMain;
class SkyhullBase;

class UIRadar final : public OrvBasic::UI::UIBase {
 public:
  static constexpr const char* kPath = "Game/UI/UIRadar";

  UIRadar() = default;
  UIRadar(const UIRadar&) = default;

  engine::Ref<engine::Image> img_bg;
  engine::Ref<engine::Text> tex_num;
  engine::Ref<engine::RectTransform> MoveTransform;    // placed at the marker's point
  engine::Ref<engine::RectTransform> RotateTransform;  // turned towards the view's centre

  OrvBasic::UI::UIType UIType() const override { return OrvBasic::UI::UIType::SceneUI; }
};

class SkyhullRadar final : public IBotRadar {
 public:
  // How far inside the canvas edge an off-screen marker is held.
  static constexpr float kEdgeInset = 40.0f;

  // The marker of `host`, opened through the UI manager of `game` (none without a game).
  SkyhullRadar(SkyhullBase& host, GameMain* game);
  ~SkyhullRadar() override;

  engine::Ref<engine::Camera> UICmaera;
  engine::Ref<engine::Camera> MainCam;
  // The camera the world is drawn through: a ship it shows gets no edge marker, whatever the
  // radar's own view says (the two part when the drawing camera widens for a large fleet).
  engine::Ref<engine::Camera> ViewCam;
  engine::Ref<SkyhullBase> worldTarget;
  engine::Ref<UIRadar> uiRadar;
  engine::Ref<engine::RectTransform> canvasRect;
  engine::Ref<GameMain> game;
  engine::Vector2 rectCenter;
  engine::Vector2 v;  // the ship's last screen position
  float a = 0.0f;     // the marker's last rotation, degrees

  void OnUpdate() override;
  void Close() override;

  // The marker's point for a ship at `p` in canvas space (origin at the centre) within the
  // half-size `c`: false when the ship is on screen; otherwise `p` pulled inside the edge.
  static bool OffScreenPoint(engine::Vector2 c, engine::Vector2& p);

  // Half the square a marker keeps clear (its disc and a margin), in canvas units.
  static constexpr float kMarkerHalf = 52.0f;
  // Slides a marker at `p` (already held inside the edge of the half-size `c`) along its edge
  // to the nearest place whose square meets none of `blocked`; false when the edge has none.
  static bool SlideClear(engine::Vector2 c, const std::vector<engine::Rect>& blocked, engine::Vector2& p);
  // The square a marker at `p` keeps clear.
  static engine::Rect MarkerRect(engine::Vector2 p);

 private:
  // What the markers keep clear of this frame: the play screen's HUD and the markers placed
  // before this one, in canvas space.
  std::vector<engine::Rect> Blocked() const;
};

// Makes every bot of the current engine run ask for a SkyhullRadar on the screens of `game`.
void InstallSkyhullRadar(GameMain& game);

// The template of Game/UI/UIRadar.
engine::SceneObject* BuildUIRadar(engine::Scene& scene, engine::Transform* parent);

// Bot radar markers: the marker screen and the controller that keeps it at the view's edge.
#include "ui/screens/ui_radar.h"

#include <string>

#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ai/skyhull_ai.h"
#include "game/flow/game_main.h"
#include "game/flow/scene_reflection.h"
#include "game/ships/skyhull_base.h"
#include "ui/framework/ui_mgr.h"
#include "ui/screens/screen_style.h"

// Keeps a score marker at the canvas edge for a ship outside the view. The constructor looks up
// the cameras and the canvas, creates the marker and takes half the canvas size as the limit.
// OnUpdate then projects the ship into canvas space, lets OffScreenPoint decide, and either hides
// the marker or places, turns and shows it. Close lets go of the ship and the marker, after which
// OnUpdate returns at its null checks. BuildUIRadar makes the object tree whose transforms
// OnUpdate moves.
SkyhullRadar::SkyhullRadar(SkyhullBase& host) : worldTarget(&host) {
  GameMain* main = GameMain::Ins();
  if (main == nullptr) return;
  if (::SceneReflection* lookup = main->SceneReflection.Get()) {
    UICmaera = lookup->Get<engine::Camera>("UICam");
    MainCam = lookup->Get<engine::Camera>("Cam");
    canvasRect = lookup->Get<engine::RectTransform>("Canvas");
  }
  if (main->UIMgr) uiRadar = main->UIMgr->CreateUIByPath<UIRadar>(UIRadar::kPath, false);
  if (UIRadar* marker = uiRadar.Get()) {
    if (marker->img_bg) marker->img_bg->color(host.uIColor.LightColor);
    if (marker->tex_num) marker->tex_num->color(host.uIColor.LightColor);
    // Hidden until the first update has placed it.
    marker->gameObject().SetActive(false);
  }
  // Half the canvas size, used as the limit on each side of the centre: a 1080 by 1920 canvas
  // gives {540, 960}.
  if (canvasRect) {
    engine::Rect r = canvasRect->rect();
    rectCenter = {r.width * 0.5f, r.height * 0.5f};
  }
}

SkyhullRadar::~SkyhullRadar() { Close(); }

bool SkyhullRadar::OffScreenPoint(engine::Vector2 c, engine::Vector2& p) {
  // The right and lower edges count as off screen, the left and upper ones as on.
  const bool off = p.x >= c.x || p.x < -c.x || p.y > c.y || p.y < -c.y;
  if (!off) return false;
  // Each axis is pulled in by itself. With c = {540, 960}, a ship at {700, 100} moves to {500,
  // 100}, and one at {700, -1200} to {500, -920}.
  if (p.x > c.x) p.x = c.x - kEdgeInset;
  if (p.x < -c.x) p.x = kEdgeInset - c.x;
  if (p.y > c.y) p.y = c.y - kEdgeInset;
  if (p.y < -c.y) p.y = kEdgeInset - c.y;
  return true;
}

void SkyhullRadar::OnUpdate() {
  engine::Camera* cam = MainCam.Get();
  UIRadar* marker = uiRadar.Get();
  SkyhullBase* ship = worldTarget.Get();
  if (cam == nullptr || marker == nullptr || ship == nullptr) return;

  if (marker->tex_num) marker->tex_num->text(std::to_string(ship->Score()));
  const engine::Vector3 screen = cam->WorldToScreenPoint(ship->transform().position());
  v = {screen.x, screen.y};
  engine::Vector2 p;
  // Without a canvas point there is nothing to place the marker by, so it is hidden rather than
  // left where it was.
  if (!canvasRect || !engine::RectTransform::ScreenPointToLocalPointInRectangle(*canvasRect, v, UICmaera.Get(), p)) {
    marker->gameObject().SetActive(false);
    return;
  }
  if (!OffScreenPoint(rectCenter, p)) {
    marker->gameObject().SetActive(false);
    return;
  }
  if (marker->MoveTransform) marker->MoveTransform->localPosition({p.x, p.y, 0.0f});
  // The direction from the marker back to the centre is -p. At p = {500, 0} it points left, which
  // is 90 degrees from up.
  a = engine::Vector3::SignedAngle(engine::Vector3::up(), {-p.x, -p.y, 0.0f}, engine::Vector3::forward());
  if (marker->RotateTransform)
    marker->RotateTransform->localRotation(engine::Quaternion::AngleAxis(a, engine::Vector3::forward()));
  // Shown only after it is placed and turned, so a marker coming back never appears at its old
  // point.
  marker->gameObject().SetActive(true);
}

void SkyhullRadar::Close() {
  // May run twice, as the destructor calls it too; the second time uiRadar is empty and no marker
  // is closed again.
  worldTarget = nullptr;
  if (UIRadar* marker = uiRadar.Get()) marker->Close();
  uiRadar = nullptr;
  UICmaera = nullptr;
}

void InstallSkyhullRadar() {
  BotRadar::SetMaker(
      [](SkyhullAI& host) -> std::unique_ptr<IBotRadar> { return std::make_unique<SkyhullRadar>(host); });
}

engine::SceneObject* BuildUIRadar(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UIRadar");
  ScreenStyle::Stretch(root);
  auto* radar = root->AddComponent<UIRadar>();
  engine::SceneObject* move = ScreenStyle::MakeObject(scene, &root->transform(), "Move");
  // Anchored at the centre, to match the centre origin of the points from OffScreenPoint.
  radar->MoveTransform = ScreenStyle::Place(move, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
  // A dark disc keeps the coloured number readable over any ground.
  engine::Image* back =
      ScreenStyle::MakeImage(scene, &move->transform(), "Back", ScreenStyle::kCircle, ScreenStyle::kPanel);
  ScreenStyle::Stretch(&back->gameObject());
  engine::SceneObject* rotate = ScreenStyle::MakeObject(scene, &move->transform(), "Rotate");
  radar->RotateTransform = ScreenStyle::Stretch(rotate);
  engine::Image* arrow = ScreenStyle::MakeImage(scene, &rotate->transform(), "img_bg", ScreenStyle::kArrow);
  // Set off from the centre of Rotate, so turning that object carries the arrow around the disc.
  ScreenStyle::Place(&arrow->gameObject(), {0.5f, 0.5f}, {0.0f, 66.0f}, {44.0f, 36.0f});
  radar->img_bg = arrow;
  // A child of Move and not of Rotate, so the number stays upright while the arrow turns.
  radar->tex_num = ScreenStyle::MakeText(scene, &move->transform(), "tex_num", "0", ScreenStyle::kFontSmall);
  return root;
}

// Bot radar markers: the marker screen and the controller that keeps it at the view's edge.
#include "ui/screens/ui_radar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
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
#include "ui/screens/ui_play.h"

namespace {

// The markers placed so far in the current frame, so that the next one keeps clear of them.
struct PlacedMarkers {
  const engine::Engine* engine = nullptr;
  int64_t frame = -1;
  std::vector<engine::Rect> rects;
};
PlacedMarkers& Placed() {
  static PlacedMarkers placed;
  return placed;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace

SkyhullRadar::SkyhullRadar(SkyhullBase& host, GameMain* main) : worldTarget(&host), game(main) {
  if (main == nullptr) return;
  if (::SceneReflection* lookup = main->SceneReflection()) {
    UICmaera = lookup->Get<engine::Camera>("UICam");
    MainCam = lookup->Get<engine::Camera>("Cam");
    ViewCam = lookup->Get<engine::Camera>("MCam");
    canvasRect = lookup->Get<engine::RectTransform>("Canvas");
  }
  if (main->UIMgr()) uiRadar = main->UIMgr()->CreateUIByPath<UIRadar>(UIRadar::kPath, false);
  if (UIRadar* marker = uiRadar.Get()) {
    if (marker->img_bg) marker->img_bg->color(host.uIColor.LightColor);
    // The arrow carries the fleet's colour; the number stays white on the marker's dark disc,
    // where the darker palette colours would not read.
    if (marker->tex_num) marker->tex_num->color(ScreenStyle::kText);
    // Hidden until the first update has placed it.
    marker->gameObject().SetActive(false);
  }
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

engine::Rect SkyhullRadar::MarkerRect(engine::Vector2 p) {
  return {p.x - kMarkerHalf, p.y - kMarkerHalf, kMarkerHalf * 2.0f, kMarkerHalf * 2.0f};
}

bool SkyhullRadar::SlideClear(engine::Vector2 c, const std::vector<engine::Rect>& blocked, engine::Vector2& p) {
  auto clear = [&blocked](engine::Vector2 at) {
    const engine::Rect r = MarkerRect(at);
    return std::none_of(blocked.begin(), blocked.end(), [&r](const engine::Rect& b) { return Overlap(r, b); });
  };
  if (clear(p)) return true;
  // A marker on a side edge slides up and down it, one on the top or bottom edge sideways;
  // the places to try are just past either side of every blocker, nearest first.
  const bool side = std::fabs(std::fabs(p.x) - (c.x - kEdgeInset)) < 0.5f;
  const float lo = (side ? -c.y : -c.x) + kEdgeInset, hi = (side ? c.y : c.x) - kEdgeInset;
  const float at = side ? p.y : p.x;
  std::vector<float> tries;
  for (const engine::Rect& b : blocked) {
    tries.push_back((side ? b.yMin() : b.xMin()) - kMarkerHalf - 1.0f);
    tries.push_back((side ? b.yMax() : b.xMax()) + kMarkerHalf + 1.0f);
  }
  std::stable_sort(tries.begin(), tries.end(),
                   [at](float x, float y) { return std::fabs(x - at) < std::fabs(y - at); });
  for (float t : tries) {
    if (t < lo || t > hi) continue;
    const engine::Vector2 q = side ? engine::Vector2{p.x, t} : engine::Vector2{t, p.y};
    if (clear(q)) {
      p = q;
      return true;
    }
  }
  return false;
}

std::vector<engine::Rect> SkyhullRadar::Blocked() const {
  std::vector<engine::Rect> out;
  PlacedMarkers& placed = Placed();
  engine::Engine& running = engine::Engine::Get();
  const int64_t frame = running.clock().frameCount();
  if (placed.frame != frame || placed.engine != &running) {
    placed.engine = &running;
    placed.frame = frame;
    placed.rects.clear();
  }
  out = placed.rects;
  GameMain* main = game.Get();
  const UIPlay* play = main && main->UIMgr() ? dynamic_cast<const UIPlay*>(main->UIMgr()->GetUIByPath(UIPlay::kPath)) : nullptr;
  engine::RectTransform* canvas = canvasRect.Get();
  if (play == nullptr || canvas == nullptr) return out;
  for (engine::RectTransform* rt : play->HudRects()) {
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const engine::Vector3 a = canvas->InverseTransformPoint(corners[0]), b = canvas->InverseTransformPoint(corners[2]);
    out.push_back(engine::Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}));
  }
  return out;
}

void SkyhullRadar::OnUpdate() {
  engine::Camera* cam = MainCam.Get();
  UIRadar* marker = uiRadar.Get();
  SkyhullBase* ship = worldTarget.Get();
  if (cam == nullptr || marker == nullptr || ship == nullptr) return;

  if (marker->tex_num) marker->tex_num->text(std::to_string(ship->Score()));
  if (engine::Camera* view = ViewCam.Get()) {
    const engine::Vector3 seen = view->WorldToViewportPoint(ship->transform().position());
    if (seen.z > 0 && seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1) {
      marker->gameObject().SetActive(false);
      return;
    }
  }
  const engine::Vector3 screen = cam->WorldToScreenPoint(ship->transform().position());
  v = {screen.x, screen.y};
  engine::Vector2 p;
  if (!canvasRect || !engine::RectTransform::ScreenPointToLocalPointInRectangle(*canvasRect, v, UICmaera.Get(), p)) {
    marker->gameObject().SetActive(false);
    return;
  }
  if (!OffScreenPoint(rectCenter, p)) {
    marker->gameObject().SetActive(false);
    return;
  }
  // Never over the HUD or another marker: slide along the edge, or stay hidden this frame
  // when the edge has no room left.
  if (!SlideClear(rectCenter, Blocked(), p)) {
    marker->gameObject().SetActive(false);
    return;
  }
  Placed().rects.push_back(MarkerRect(p));
  if (marker->MoveTransform) marker->MoveTransform->localPosition({p.x, p.y, 0.0f});
  a = engine::Vector3::SignedAngle(engine::Vector3::up(), {-p.x, -p.y, 0.0f}, engine::Vector3::forward());
  if (marker->RotateTransform)
    marker->RotateTransform->localRotation(engine::Quaternion::AngleAxis(a, engine::Vector3::forward()));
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

void InstallSkyhullRadar(GameMain& game) {
  BotRadar::SetMaker([ref = engine::Ref<GameMain>(&game)](SkyhullAI& host) -> std::unique_ptr<IBotRadar> {
    return std::make_unique<SkyhullRadar>(host, ref.Get());
  });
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

// The pickers' shared layout and carousel curves.
#include "ui/screens/ui_sf_picker_layout.h"

#include "engine/core/animation_curve.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/framework/air_ui_base.h"
#include "ui/framework/ui_scroll_flow_mgr.h"
#include "ui/screens/screen_style.h"

OrvBasic::UI::UIScrollFlowMgr* BuildPickerView(engine::SceneObject& root, OrvBasic::UI::AirUIBase& screen,
                                               const std::string& title) {
  using namespace ScreenStyle;
  engine::Scene& scene = root.scene();
  engine::Transform* t = &root.transform();
  Stretch(&root);

  // The dim takes every touch the picker does not, so the hall under it waits.
  engine::Image* dim = MakeImage(scene, t, "Backdrop", kWhite, {0.03f, 0.04f, 0.09f, 0.92f});
  Stretch(&dim->gameObject());
  dim->raycastTarget(true);

  engine::Text* heading = MakeText(scene, t, "Title", title, kFontTitle, kText);
  Place(&heading->gameObject(), {0.5f, 1.0f}, {0, -300}, {1000, 120});

  // The carousel: a track 1080 wide across the middle; a transparent image takes the drags.
  engine::Image* area = MakeImage(scene, t, "ScrollFlow", kWhite, {1, 1, 1, 0});
  Place(&area->gameObject(), {0.5f, 0.5f}, {0, 40}, {1080, 900});
  area->raycastTarget(true);
  auto* flow = area->gameObject().AddComponent<OrvBasic::UI::UIScrollFlowMgr>();
  flow->Rect = static_cast<engine::RectTransform*>(&area->transform());
  // x = (2v - 1) x 900: neighbouring cards sit 360 apart; the centre card is full size and
  // its neighbours shrink and fade towards the track's ends.
  flow->Width = 900;
  flow->MaxScale = 1;
  flow->PositionCurve = engine::AnimationCurve::Linear(0, -1, 1, 1);
  flow->ScaleCurve = engine::AnimationCurve({{0.1f, 0.55f}, {0.3f, 0.72f}, {0.5f, 1.0f}, {0.7f, 0.72f}, {0.9f, 0.55f}});
  flow->ApaCurve = engine::AnimationCurve({{0.1f, 0.0f}, {0.3f, 0.75f}, {0.5f, 1.0f}, {0.7f, 0.75f}, {0.9f, 0.0f}});
  flow->_anim_speed = 1.5f;

  const float side = 460;
  for (int32_t dir : {-1, 1}) {
    engine::Button* arrow = MakeButton(scene, t, dir < 0 ? "LeftBtn" : "RightBtn", "", kButtonOther);
    Place(&arrow->gameObject(), {0.5f, 0.5f}, {dir * side, 40}, {130, 130});
    engine::Image* mark = MakeImage(scene, &arrow->transform(), "Arrow", kArrow, kText);
    Place(&mark->gameObject(), {0.5f, 0.5f}, {0, 0}, {70, 70});
    mark->transform().localEulerAngles({0, 0, dir < 0 ? 90.0f : -90.0f});
    screen.M_Buttons.push_back(arrow);
  }

  engine::Button* close = MakeButton(scene, t, "CloseBtn", "Close", kButtonQuiet);
  Place(&close->gameObject(), {0.5f, 0.0f}, {0, 300}, {420, 140});
  screen.M_CloseButton = close;
  return flow;
}

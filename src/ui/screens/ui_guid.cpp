// UIGuid: the fade-in, the wait, the switch to Play and the fade-out; and the guide's layout
// (the joystick's place under the thumb, with a hint).
#include "ui/screens/ui_guid.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_ui.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/timer/timer.h"
#include "game/flow/game_main.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/screen_game.h"

void UIGuid::Awake() {
  UIBase::Awake();
  canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  engine::CanvasGroup* group = canvasGroup.Get();
  if (group == nullptr) {
    // Without its group the guide cannot fade: go straight on to the wait.
    OnWaitDone();
    return;
  }
  group->alpha(0.0f);
  engine::Ref<UIGuid> self(this);
  engine::Tween::Fade(group, 1.0f, kFadeInSeconds).OnComplete([self] {
    UIGuid* s = self.Get();
    if (s == nullptr) return;
    s->timer_ = std::make_shared<TimerCountDown::Timer>(
        kWaitSeconds, nullptr,
        [self] {
          if (UIGuid* g = self.Get()) g->OnWaitDone();
        },
        true, 0);
    s->timer_->owner = engine::Ref<engine::Object>(s);
    TimerCountDown::Timer::Resgistar(s->timer_);
  });
}

void UIGuid::Start() {
  // The manager has taken the screen by now, so its game is known; the guide is still faded
  // out, so the tint is on before it shows.
  const engine::Color light = ScreenStyle::PlayerColor(ScreenGame(*this));
  for (const auto& ref : images)
    if (engine::Image* image = ref.Get()) image->color({light.r, light.g, light.b, image->color().a});
}

// A guide destroyed during the wait unregisters its timer; before the wait or after OnWaitDone
// timer_ is empty and there is nothing to remove.
void UIGuid::OnDestroy() {
  if (timer_) TimerCountDown::Timer::UnResgistar(timer_);
  timer_.reset();
  UIBase::OnDestroy();
}

void UIGuid::OnWaitDone() {
  timer_.reset();
  engine::Ref<UIGuid> self(this);
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    engine::Tween::Fade(group, 0.0f, kFadeOutSeconds).OnComplete([self] {
      if (UIGuid* s = self.Get()) s->Close();
    });
  }
  if (GameMain* main = ScreenGame(*this)) main->SwitchToGameStatus(SBGameStatus::GameStatus::Play);
}

engine::SceneObject* BuildUIGuid(engine::Scene& scene, engine::Transform* parent) {
  using namespace ScreenStyle;
  engine::SceneObject* root = MakeObject(scene, parent, "UIGuid");
  Stretch(root);
  root->AddComponent<engine::CanvasGroup>()->blocksRaycasts(false);
  auto* guide = root->AddComponent<UIGuid>();

  // Where the joystick will sit: lower middle, under the thumb.
  engine::SceneObject* pad = MakeObject(scene, &root->transform(), "Pad");
  Place(pad, {0.5f, 0.0f}, {0, 460}, {360, 360});
  engine::Image* ring = MakeImage(scene, &pad->transform(), "Ring", kRing);
  Stretch(&ring->gameObject());
  engine::Image* knob = MakeImage(scene, &pad->transform(), "Knob", kCircle);
  Place(&knob->gameObject(), {0.5f, 0.5f}, {0, 0}, {150, 150});
  guide->images = {ring, knob};
  const float arrows[][3] = {{-240, 0, 90}, {240, 0, -90}, {0, 240, 0}};
  for (const auto& a : arrows) {
    engine::Image* arrow = MakeImage(scene, &pad->transform(), "Arrow", kArrow);
    Place(&arrow->gameObject(), {0.5f, 0.5f}, {a[0], a[1]}, {70, 70});
    arrow->transform().localEulerAngles({0, 0, a[2]});
    guide->images.push_back(arrow);
  }
  // Both lines on one dark plate: the guide is shown over the match's ground.
  engine::Image* plate = MakePanel(scene, &root->transform(), "HintPlate", kPanel);
  Place(&plate->gameObject(), {0.5f, 0.0f}, {0, 725}, {960, 230});
  engine::Text* hint = MakeText(scene, &root->transform(), "Hint", "Drag to steer", kFontTitle, kText);
  Place(&hint->gameObject(), {0.5f, 0.0f}, {0, 760}, {1000, 120});
  engine::Text* sub =
      MakeText(scene, &root->transform(), "SubHint", "Eat food to grow your fleet", kFontBody, kTextDim);
  Place(&sub->gameObject(), {0.5f, 0.0f}, {0, 680}, {1000, 80});
  return root;
}

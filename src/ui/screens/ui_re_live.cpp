// The revive countdown.
#include "ui/screens/ui_re_live.h"

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/timer/timer.h"
#include "framework/tween/tween_manager.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/screen_game.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

// Counts down on screen and revives the player at the end. A TimerCountDown timer drives it: its
// seconds reach OnSecond, which lowers countTime and redraws, and its completion reaches
// OnCountDone, which calls ReCreatPlayer and closes. The UpGameStatus event gives a second way
// out, where OverLoading stops the timer and closes without reviving. No number shows until
// InitTime has run, and calling it again restarts the count with a new timer.
void UIReLive::InitTime(int32_t time) {
  countTime = time;
  Show();
  // Without this, a second call would leave the earlier timer registered and both would lower
  // countTime.
  if (timer) TimerCountDown::Timer::UnResgistar(timer);
  timer = std::make_shared<TimerCountDown::Timer>(
      static_cast<float>(time), [this](int32_t s) { OnSecond(s); }, [this] { OnCountDone(); }, true, 0);
  // Tied to the screen: once it is closed the countdown can call nothing back.
  timer->owner = this;
  TimerCountDown::Timer::Resgistar(timer);
}

void UIReLive::Show() {
  // The timer's last second and its completion both count down in one frame; the number
  // never reads below 0.
  if (countText) countText->text(std::to_string(std::max(countTime, 0)));
}

// The timer's own second is ignored, as countTime holds the number shown: InitTime(3) shows 3,
// then the next three calls show 2, 1 and 0.
void UIReLive::OnSecond(int32_t) {
  --countTime;
  Show();
  if (countText) TweenManager::PlayBreatheAnim(&countText->transform(), 1.4f, 0.3f, 1.0f, 0.5f, false);
}

// The screen closes even when there is no game or match logic to revive in.
void UIReLive::OnCountDone() {
  GameMain* main = ScreenGame(*this);
  if (::GameLogic* logic = main != nullptr ? main->GameLogic() : nullptr) logic->ReCreatPlayer();
  Close();
}

// The template builds the ring in kButtonOther; the player's colour comes from the running game,
// so it is set here.
void UIReLive::Start() {
  if (engine::Image* image = ring.Get()) image->color(ScreenStyle::PlayerColor(ScreenGame(*this)));
}

void UIReLive::OnEnable() {
  EventDispatch::RegisterReceiver(EventConst::UpGameStatus, this, &UIReLive::OnUpGameStatus);
}

// The arguments must match those in OnEnable, so that the same registration is removed.
void UIReLive::OnDisable() {
  EventDispatch::UnRegisterReceiver(EventConst::UpGameStatus, this, &UIReLive::OnUpGameStatus);
}

void UIReLive::OnUpGameStatus(SBGameStatus::GameStatus status) {
  if (status != SBGameStatus::GameStatus::OverLoading) return;
  // The timer goes first, so that it cannot complete and revive a player in a match that is
  // ending.
  if (timer) TimerCountDown::Timer::UnResgistar(timer);
  Close();
}

engine::SceneObject* BuildUIReLive(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UIReLive");
  ScreenStyle::Stretch(root);
  auto* relive = root->AddComponent<UIReLive>();
  engine::Image* dim =
      ScreenStyle::MakeImage(scene, &root->transform(), "Backdrop", ScreenStyle::kWhite, ScreenStyle::kBackdrop);
  ScreenStyle::Stretch(&dim->gameObject());
  engine::Image* ring =
      ScreenStyle::MakeImage(scene, &root->transform(), "Ring", ScreenStyle::kRing, ScreenStyle::kButtonOther);
  relive->ring = ring;
  ScreenStyle::Place(&ring->gameObject(), {0.5f, 0.55f}, {0.0f, 0.0f}, {420.0f, 420.0f});
  engine::SceneObject* count = ScreenStyle::MakeObject(scene, &ring->transform(), "countText");
  ScreenStyle::Place(count, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 300.0f});
  relive->countText = ScreenStyle::MakeText(scene, &count->transform(), "Text", "", ScreenStyle::kFontHuge);
  engine::SceneObject* title = ScreenStyle::MakeObject(scene, &root->transform(), "Title");
  ScreenStyle::Place(title, {0.5f, 0.55f}, {0.0f, 330.0f}, {900.0f, 120.0f});
  ScreenStyle::MakeText(scene, &title->transform(), "Text", "REVIVE", ScreenStyle::kFontTitle, ScreenStyle::kGold);
  return root;
}

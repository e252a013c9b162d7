// The play screen's clock, arena shrink, ranking, counters and kill feed.
#include "ui/screens/ui_play.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_ui.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/tween/tween_manager.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/data/main_config.h"
#include "game/ships/joysticks_panel.h"
#include "game/ships/skyhull_base.h"
#include "game/ships/skyhull_player.h"
#include "progression/user_config.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_kill_info.h"
#include "ui/screens/ui_simple_msg.h"
#include "ui/screens/screen_game.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {

// The plate under a ranking row of another fleet, and under the player's own (its darker colour,
// darkened again so white reads on every palette entry).
constexpr engine::Color kRowPlate{0.08f, 0.10f, 0.18f, 0.86f};
engine::Color PlayerRowPlate(const UIColor& color) {
  return engine::Color::Lerp(color.BottomColor, engine::Color::black(), 0.4f).WithAlpha(0.94f);
}

}  // namespace

namespace {

// Ships of the match, best first; equal scores keep the roster's order (the player first,
// then the bots as they spawned), which a stable sort gives.
std::vector<SkyhullBase*> RankedShips(const ::GameLogic* logic) {
  std::vector<SkyhullBase*> ships;
  if (logic == nullptr || !logic->FactoryMgr) return ships;
  // The pool holds references that may have gone empty; those are left out, so callers can use
  // each returned pointer without a null check.
  for (const auto& ref : logic->FactoryMgr->skyhullPoolList)
    if (SkyhullBase* ship = ref.Get()) ships.push_back(ship);
  // The comparison must stay a strict "greater than": with ">=" two equal scores would each come
  // before the other, which the sort does not allow.
  std::stable_sort(ships.begin(), ships.end(),
                   [](const SkyhullBase* a, const SkyhullBase* b) { return a->Score() > b->Score(); });
  return ships;
}

std::string RowText(const SkyhullBase& ship) { return std::to_string(ship.Score()) + "  " + ship.UserName(); }

}  // namespace

// Switches the three parts through their common base class, so one loop serves the different
// component types. A part that was not linked is skipped.
void UIPlay::RankItem::SetActive(bool isActive) const {
  for (engine::Component* c : {static_cast<engine::Component*>(text.Get()), static_cast<engine::Component*>(bg.Get()),
                               static_cast<engine::Component*>(headimg.Get())})
    if (c != nullptr) c->gameObject().SetActive(isActive);
}

// The canvas group's raycast flag doubles as the "match is on" state: while it is set the screen
// takes touches and Update advances the clock. Without a canvas group the answer is false.
bool UIPlay::running() const { return canvasGroup && canvasGroup->blocksRaycasts(); }

// Clearing the flag stops touches and the clock together, because running() reads the same flag.
// Tick calls this when the time is up.
void UIPlay::PreClose() {
  if (canvasGroup) canvasGroup->blocksRaycasts(false);
}

// Links the screen to the match: canvas group, event receivers, joystick, game logic and the
// shrink delay. The match, ground and config lookups may each come back empty, and the steps that
// depend on them are then skipped.
void UIPlay::Start() {
  canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  if (canvasGroup) {
    canvasGroup->alpha(0.0f);
    // Only the alpha fades, over two seconds; running() looks at the raycast flag, so the clock
    // does not wait for the fade.
    engine::Tween::Fade(canvasGroup.Get(), 1.0f, 2.0f).SetLink(*this);
  } else {
    engine::Log::Warning("UIPlay: no canvas group, the match clock cannot run");
  }
  WhiteColor = engine::Color::white().WithAlpha(0.5f);

  // Unregister must list the same four event and method pairs; add or remove a receiver in both
  // places.
  EventDispatch::RegisterReceiver(EventConst::UpdateUIRank, this, &UIPlay::UpdateUIRank);
  EventDispatch::RegisterReceiver(EventConst::UpdatePlayerKillUI, this, &UIPlay::UpdatePlayerKillUI);
  EventDispatch::RegisterReceiver(EventConst::UpdateKillInfo, this, &UIPlay::UpdateKillInfo);
  EventDispatch::RegisterReceiver(EventConst::UpdateKillLeft, this, &UIPlay::UpdateKillLeft);
  registered_ = true;
  if (JoysticksPanel* joy = joysticksPanel.Get()) {
    // Both callbacks only pass the joystick's values on to the event bus and capture nothing, so
    // the joystick holds no pointer to this screen.
    joy->UpdateAngle = [](float a) { EventDispatch::Dispatch<float>(EventConst::UpdateJoySticksAngel, a); };
    joy->BeginJoysticks = [](bool b) { EventDispatch::Dispatch<bool>(EventConst::UpdateJoySticksBegin, b); };
  }

  GameMain* main = ScreenGame(*this);
  GameLogic = main != nullptr ? main->GameLogic() : nullptr;
  PlayerUserID = main != nullptr && main->UserCfg() != nullptr ? main->UserCfg()->UserID : 0;
  if (leftTex) {
    if (GameLogic && GameLogic->Player) leftTex->color(GameLogic->Player->uIColor.LightColor);
    leftTex->text("10 Left");
  }
  if (killNumTex) killNumTex->text("Kill:0");

  if (GameLogic && GameLogic->GroundObj) groundPlane = &GameLogic->GroundObj->transform();
  if (main != nullptr && main->mainCfg() != nullptr) {
    // A private copy is counted down by Tick, so the configured delay stays intact for the next
    // match. The elapsed time lives in the shared config and therefore has to be reset here.
    reduceRadiusTime_ = main->mainCfg()->ReduceRadiusTime;
    main->mainCfg()->currentTime = 0;
  }
}

void UIPlay::Update() {
  if (!running()) return;
  const float dt = engine::Engine::Get().clock().deltaTime();
  timer += dt;

  GameMain* main = ScreenGame(*this);
  MainConfig* cfg = main != nullptr ? main->mainCfg() : nullptr;
  // The shrink waits until the counter is below zero, not at zero: a delay of 3 counts 2, 1, 0,
  // -1, so it starts after the fourth tick. The radius is tested before the step is taken, so the
  // last step can end slightly under EndRadius.
  if (cfg != nullptr && reduceRadiusTime_ < 0 && cfg->currentRadius >= cfg->EndRadius) {
    cfg->currentRadius -= cfg->ReduceRadiusSpeed * dt;
    // Only y and z follow the radius; x keeps a scale of 1.
    if (groundPlane) groundPlane->localScale({1.0f, cfg->currentRadius, cfg->currentRadius});
  }

  if (timer >= 1.0f) Tick();
  if (!running()) return;  // the last tick ended the match

  // The feed timer runs whether or not a kill is waiting, so a kill that arrives at an empty queue
  // shows at the next two-second mark, not at once.
  timerInfo += dt;
  if (timerInfo >= 2.0f) {
    if (!killInfosQueues.empty() && uIKillInfo) {
      // The banner deactivates itself after folding, so it has to be switched on again for each
      // kill.
      uIKillInfo->gameObject().SetActive(true);
      uIKillInfo->Init(killInfosQueues.front(), 0.5f, 1.0f);
      killInfosQueues.pop_front();
    }
    timerInfo = 0.0f;
  }
}

// One second of the match. Update calls it at most once per frame, when the timer has reached a
// second, and the timer restarts from zero at the end.
void UIPlay::Tick() {
  GameMain* main = ScreenGame(*this);
  --countTime_;
  --reduceRadiusTime_;
  if (main != nullptr && main->mainCfg() != nullptr) ++main->mainCfg()->currentTime;

  // The count drops by exactly one per tick, so each equality holds for a single tick and each
  // warning appears once.
  if (countTime_ == 60 || countTime_ == 30) {
    ::UISimpleMsg* msg = main != nullptr ? main->UISimpleMsg() : nullptr;
    if (msg != nullptr)
      msg->ShowSimpleMsgAinmainThree(countTime_ == 60 ? "60s" : "30s", 66, engine::Color::white(), 350.0f, 1);
    else
      engine::Log::Warning("UIPlay: no message screen for the time warning");
  }
  // The event stops at 1; zero is the end of the match and is handled below.
  if (countTime_ >= 1 && countTime_ <= kCountdownTicks)
    EventDispatch::Dispatch<int32_t>(EventConst::CountdownTick, countTime_);
  if (countTime_ <= 15 && countTex) {
    countTex->text(std::to_string(countTime_));
    if (countPlate) countPlate->gameObject().SetActive(countTime_ > 0);
    // Puts the number back to half size before each pulse, whatever scale the previous one left it
    // at.
    countTex->transform().localScale({0.5f, 0.5f, 0.5f});
    TweenManager::PlayBreatheAnim(&countTex->transform(), 1.2f, 0.3f, 0.5f, 0.6f, false);
  }
  if (countTime_ <= 0) {
    // The clock is stopped before the status changes, so Update sees running() as false when it
    // returns from this tick and does not count or show kills any further. With no GameMain the
    // clock still stops, but no status change follows.
    PreClose();
    if (countTex) countTex->gameObject().SetActive(false);
    if (countPlate) countPlate->gameObject().SetActive(false);
    if (main != nullptr) main->SwitchToGameStatus(SBGameStatus::GameStatus::OverLoading);
  }
  timer = 0.0f;
}

void UIPlay::UpdateKillLeft(std::any) {
  // Read afresh from the factory instead of being counted here, so a repeated event cannot make
  // the label drift.
  const int32_t dead = GameLogic && GameLogic->FactoryMgr ? GameLogic->FactoryMgr->deadBotCount : 0;
  if (leftTex) leftTex->text(std::to_string(9 - dead) + " Left");
}

void UIPlay::UpdatePlayerKillUI(std::any) {
  // Counted before the label is checked, so the total is right even when no label is linked.
  ++killNum;
  if (!killNumTex) return;
  killNumTex->text("Kill:" + std::to_string(killNum));
  engine::Transform* t = &killNumTex->transform();
  // Ends a pulse still running from the previous kill; otherwise two quick kills would leave two
  // animations driving the same transform.
  if (engine::Tweens* tweens = engine::Tweens::Current()) tweens->Kill(t->id());
  TweenManager::PlayBreatheAnim(t, 2.0f, 0.2f, 1.0f, 0.3f, false);
}

// Kills go to the feed: a player expects to see who shot whom, one banner every two seconds.
void UIPlay::UpdateKillInfo(KillInfo info) { killInfosQueues.push_back(std::move(info)); }

// Announces the player's fleet at exact multiples of 20. The last announced size is remembered
// because rank events repeat: 20 is announced once however often it is seen, then 40, and a fall
// back to 20 is announced again.
void UIPlay::ShowFleetMessage() {
  SkyhullPlayer* player = GameLogic ? GameLogic->Player.Get() : nullptr;
  if (player == nullptr) return;
  const int32_t count = player->childAirPlaneCount();
  if (count == 0 || count % 20 != 0 || count == currentChildAirPlaneCount) return;
  // Remembered before the message screen is looked up, so a milestone counts as announced even if
  // there is no screen to show it.
  currentChildAirPlaneCount = count;
  GameMain* main = ScreenGame(*this);
  ::UISimpleMsg* msg = main != nullptr ? main->UISimpleMsgPlanes() : nullptr;
  if (msg != nullptr)
    msg->ShowSimpleMsgSkyhullChild(std::to_string(count), 70, player->uIColor.LightColor, -120.0f, 110.0f, 1);
}

// Runs on each rank event: fleet message first, then the ranking rows, then the extra row for a
// player who is not among them.
void UIPlay::UpdateUIRank(std::any) {
  ShowFleetMessage();
  std::vector<SkyhullBase*> ships = RankedShips(GameLogic.Get());
  // Guards the ships[i] access below and also covers an empty roster or missing game logic. The
  // rows are refreshed only while there are more ships than rows: with five rows, at least six
  // ships.
  if (ships.size() <= rankItems.size()) return;

  const SkyhullPlayer* player = GameLogic ? GameLogic->Player.Get() : nullptr;
  // Each row keeps its fleet's colour as the marker disc; the text is white on a dark plate so
  // that it reads whatever the colour, and the player's own row is a plate of its darker colour.
  const engine::Color playerPlate = player != nullptr ? PlayerRowPlate(player->uIColor) : ScreenStyle::kPanel;
  // Assumes the player is outside the listed rows until the loop meets the player's id; only then
  // is the extra row hidden.
  isShowPlayer = true;
  for (size_t i = 0; i < rankItems.size(); ++i) {
    SkyhullBase* ship = ships[i];
    const RankItem& row = rankItems[i];
    // The ranking also hands out the champion mark: the first ship gets it and the other listed
    // ships have it cleared.
    ship->SetChampion(i == 0);
    const engine::Color light = ship->uIColor.LightColor;
    if (row.text) {
      row.text->text(RowText(*ship));
      row.text->color(ScreenStyle::kText);
    }
    if (row.headimg) row.headimg->color(light);
    if (ship->UserID == PlayerUserID) {
      isShowPlayer = false;
      if (row.bg) row.bg->color(playerPlate);
    } else if (row.bg) {
      row.bg->color(kRowPlate);
    }
  }
  playerRankItem.SetActive(isShowPlayer);
  if (isShowPlayer && player != nullptr) {
    if (playerRankItem.text) playerRankItem.text->text(RowText(*player));
    if (playerRankItem.text) playerRankItem.text->color(ScreenStyle::kText);
    if (playerRankItem.headimg) playerRankItem.headimg->color(player->uIColor.LightColor);
    if (playerRankItem.bg) playerRankItem.bg->color(playerPlate);
  }
}

// Collects the rectangles of the HUD parts visible at this moment. The pointers are not owned and
// the list is a snapshot: hidden parts, such as the countdown plate before the final seconds, are
// missing until the next call.
std::vector<engine::RectTransform*> UIPlay::HudRects() const {
  std::vector<engine::RectTransform*> out;
  auto add = [&out](const engine::Component* c) {
    if (c == nullptr || !c->gameObject().activeInHierarchy()) return;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(&c->gameObject().transform())) out.push_back(rt);
  };
  for (const RankItem& row : rankItems) add(row.bg.Get());
  add(playerRankItem.bg.Get());
  add(leftTex.Get());
  add(killNumTex.Get());
  add(countPlate.Get());
  add(uIKillInfo.Get());
  return out;
}

// Reached from both OnClose and OnDestroy, so the flag makes the second call do nothing. It also
// covers a screen that is destroyed before Start registered it.
void UIPlay::Unregister() {
  if (!registered_) return;
  registered_ = false;
  EventDispatch::UnRegisterReceiver(EventConst::UpdateUIRank, this, &UIPlay::UpdateUIRank);
  EventDispatch::UnRegisterReceiver(EventConst::UpdatePlayerKillUI, this, &UIPlay::UpdatePlayerKillUI);
  EventDispatch::UnRegisterReceiver(EventConst::UpdateKillInfo, this, &UIPlay::UpdateKillInfo);
  EventDispatch::UnRegisterReceiver(EventConst::UpdateKillLeft, this, &UIPlay::UpdateKillLeft);
}

void UIPlay::OnClose() {
  Unregister();
  if (JoysticksPanel* joy = joysticksPanel.Get()) {
    joy->UpdateAngle = nullptr;
    joy->UpdateHorizontal = nullptr;
  }
  AirUIBase::OnClose();
}

// A screen destroyed without a close (the scene cleared) must not stay on the bus.
void UIPlay::OnDestroy() { Unregister(); }

// --- Template -----------------------------------------------------------------------------

namespace {

// Must stay below the number of ships in a match, since UpdateUIRank leaves the rows alone unless
// there are more ships than rows.
constexpr int32_t kRankRows = 5;
constexpr engine::Color kHudPlate{0.06f, 0.08f, 0.14f, 0.9f};
constexpr float kRowHeight = 72.0f;

UIPlay::RankItem MakeRankRow(engine::Scene& scene, engine::Transform* parent, const std::string& name, float y) {
  UIPlay::RankItem row;
  engine::Image* bg = ScreenStyle::MakePanel(scene, parent, name, kRowPlate);
  // The plate is 8 units lower than the row pitch, 64 against 72, which leaves a gap between
  // neighbouring rows.
  ScreenStyle::Place(&bg->gameObject(), {0.0f, 1.0f}, {250.0f, y}, {440.0f, kRowHeight - 8.0f});
  engine::Image* head = ScreenStyle::MakeImage(scene, &bg->transform(), "headimg", ScreenStyle::kCircle);
  ScreenStyle::Place(&head->gameObject(), {0.0f, 0.5f}, {40.0f, 0.0f}, {44.0f, 44.0f});
  engine::Text* text = ScreenStyle::MakeText(scene, &bg->transform(), "text", "", ScreenStyle::kFontSmall,
                                             ScreenStyle::kText, engine::TextAnchor::MiddleLeft);
  auto* rt = static_cast<engine::RectTransform*>(&text->transform());
  // Moves the text's left edge in, clear of the marker disc.
  rt->offsetMin({76.0f, 0.0f});
  row.text = text;
  row.bg = bg;
  row.headimg = head;
  return row;
}

}  // namespace

engine::SceneObject* BuildUIPlay(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UIPlay");
  ScreenStyle::Stretch(root);
  // Has to sit on the root itself: Start looks for it on its own object, and without it the clock
  // does not run.
  root->AddComponent<engine::CanvasGroup>();
  auto* play = root->AddComponent<UIPlay>();
  engine::Transform* rt = &root->transform();

  // The touch panel first, so everything else draws (and is hit) above it.
  engine::Image* touch =
      ScreenStyle::MakeImage(scene, rt, "JoyPanel", ScreenStyle::kWhite, engine::Color::white().WithAlpha(0.0f));
  // The image is fully transparent, yet it still has to be the target that catches touches across
  // the whole screen.
  touch->raycastTarget(true);
  ScreenStyle::Stretch(&touch->gameObject());
  engine::Transform* panel = &touch->transform();
  // Both anchors sit in the bottom-left corner and the pivot is the centre, so a position is the
  // distance from that corner to the middle of the object. Ring, handle and knob share stickAt and
  // therefore start concentric.
  auto atBottomLeft = [](engine::SceneObject* o, engine::Vector2 pos, engine::Vector2 size) {
    auto* r = static_cast<engine::RectTransform*>(&o->transform());
    r->anchorMin({0.0f, 0.0f});
    r->anchorMax({0.0f, 0.0f});
    r->pivot({0.5f, 0.5f});
    r->sizeDelta(size);
    r->anchoredPosition(pos);
    return r;
  };
  // The joystick rests where a thumb does: lower middle.
  const engine::Vector2 stickAt{540.0f, 380.0f};
  engine::Image* base =
      ScreenStyle::MakeImage(scene, panel, "Joystick", ScreenStyle::kRing, engine::Color::white().WithAlpha(0.55f));
  base->raycastTarget(true);
  atBottomLeft(&base->gameObject(), stickAt, {300.0f, 300.0f});
  engine::SceneObject* handle = ScreenStyle::MakeObject(scene, panel, "Handle");
  engine::RectTransform* handleRt = atBottomLeft(handle, stickAt, {10.0f, 10.0f});
  engine::Image* knob =
      ScreenStyle::MakeImage(scene, panel, "Knob", ScreenStyle::kCircle, engine::Color::white().WithAlpha(0.8f));
  engine::RectTransform* knobRt = atBottomLeft(&knob->gameObject(), stickAt, {130.0f, 130.0f});
  auto* joy = base->gameObject().AddComponent<JoysticksPanel>();
  joy->isMove = true;
  joy->handlerbarRect = handleRt;
  joy->barRect = knobRt;
  play->joysticksPanel = joy;

  // Ranking, top left.
  for (int32_t i = 0; i < kRankRows; ++i)
    play->rankItems.push_back(MakeRankRow(scene, rt, "Rank" + std::to_string(i), -70.0f - kRowHeight * i));
  // Rows start at -70 and step by 72, so the fifth is at -358. This one is at -446: one more step
  // and 16 extra, to set it apart from the list.
  play->playerRankItem = MakeRankRow(scene, rt, "RankPlayer", -70.0f - kRowHeight * kRankRows - 16.0f);
  // Hidden until UpdateUIRank finds the player outside the listed rows.
  play->playerRankItem.SetActive(false);

  // Ships left and kills, top right, large.
  // Each on a dark plate: they sit over the sky and every ground.
  engine::Image* left = ScreenStyle::MakePanel(scene, rt, "leftTex", kHudPlate);
  ScreenStyle::Place(&left->gameObject(), {1.0f, 1.0f}, {-200.0f, -80.0f}, {360.0f, 90.0f});
  play->leftTex = ScreenStyle::MakeText(scene, &left->transform(), "Text", "10 Left", ScreenStyle::kFontLarge,
                                        ScreenStyle::kText, engine::TextAnchor::MiddleCenter);
  engine::Image* kills = ScreenStyle::MakePanel(scene, rt, "killNumTex", kHudPlate);
  ScreenStyle::Place(&kills->gameObject(), {1.0f, 1.0f}, {-200.0f, -175.0f}, {360.0f, 90.0f});
  play->killNumTex = ScreenStyle::MakeText(scene, &kills->transform(), "Text", "Kill:0", ScreenStyle::kFontLarge,
                                           ScreenStyle::kGold, engine::TextAnchor::MiddleCenter);

  // The final countdown, big in the upper middle where it does not hide the player's ship.
  // A dark disc under it, shown with it, keeps it readable over the sky and every ground.
  engine::Image* countPlate = ScreenStyle::MakeImage(scene, rt, "countPlate", ScreenStyle::kCircle, kHudPlate);
  ScreenStyle::Place(&countPlate->gameObject(), {0.5f, 0.72f}, {0.0f, 0.0f}, {300.0f, 300.0f});
  countPlate->gameObject().SetActive(false);
  play->countPlate = countPlate;
  // Created after the plate at the same anchor, so the number draws on top of the disc.
  engine::SceneObject* count = ScreenStyle::MakeObject(scene, rt, "countTex");
  ScreenStyle::Place(count, {0.5f, 0.72f}, {0.0f, 0.0f}, {400.0f, 240.0f});
  engine::Text* countText = count->AddComponent<engine::Text>();
  countText->fontSize(ScreenStyle::kFontHuge * 2);
  countText->color(ScreenStyle::kWarn);
  countText->alignment(engine::TextAnchor::MiddleCenter);
  countText->horizontalOverflow(engine::HorizontalWrapMode::Overflow);
  // Lets touches on the number through, so steering works under the countdown.
  countText->raycastTarget(false);
  play->countTex = countText;

  // Kill feed under the ranking and the messages.
  engine::SceneObject* feed = BuildUIKillInfo(scene, rt);
  // Below the match messages' place (350 above the centre), so the two never cover each other.
  ScreenStyle::Place(feed, {0.5f, 1.0f}, {0.0f, -730.0f}, {900.0f, 90.0f});
  play->uIKillInfo = feed->GetComponent<UIKillInfo>();
  return root;
}

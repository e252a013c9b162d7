// The hall: counters, tints, badges, the start action and the visible reward payment.
#include "ui/screens/ui_hall.h"

#include <algorithm>

#include "analytics/statistics_manager.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_ui.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/common/mono_behavier_ex.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/tween/tween_manager.h"
#include "game/flow/audio_cues.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/flow/match_settle.h"
#include "game/data/map_config.h"
#include "game/flow/rank_board.h"
#include "game/flow/scene_reflection.h"
#include "game/ships/skyhull_player.h"
#include "game/data/stored_read.h"
#include "progression/user_config.h"
#include "ui/screens/fly_gold.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/ui_shop_press_btn_animation.h"
#include "ui/screens/ui_shop_property_btn.h"
#include "ui/screens/screen_game.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {

// Looks the profile up through the screen's game at each call, and gives null when either is
// absent.
UserConfig* User(const OrvBasic::UI::UIBase& screen) {
  GameMain* main = ScreenGame(screen);
  return main != nullptr ? main->UserCfg() : nullptr;
}

// The bar's fill for the stored experience; a requirement edited down to 0 shows a full bar
// rather than dividing by it.
float XPFill(const UserConfig& user) {
  const int32_t need = user.GetNextLevelEX();
  if (need <= 0) return 1.0f;
  // The cast keeps the fraction: 30 of 120 gives 0.25, where whole-number division would give 0.
  return static_cast<float>(user.EX()) / static_cast<float>(need);
}

// Turns a widget's world position into screen coordinates for the coin flight. Without a camera
// the world x and y are used as they are, and a null widget gives a default vector.
engine::Vector2 ScreenOf(engine::Camera* cam, const engine::Component* c) {
  if (c == nullptr) return {};
  const engine::Vector3 world = c->transform().position();
  if (cam == nullptr) return {world.x, world.y};
  const engine::Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// The tag of the gold count-up, so a newer total replaces a count-up still running.
engine::TweenId CountUpId(const UIHall& hall) { return hall.id(); }

}  // namespace

// Copies the references that the template wires up. Running state such as goldListening_ and
// coinsFlying_ is left out, so a copy does not claim a registration that belongs to the source. A
// new widget field set in BuildUIHall has to be added here, or copies lose it.
UIHall::UIHall(const UIHall& o)
    : AirUIBase(o),
      uerNameIput(o.uerNameIput),
      uIPropertyBtnBases(o.uIPropertyBtnBases),
      bestRecordTex(o.bestRecordTex),
      texGold(o.texGold),
      texLevel(o.texLevel),
      textXP(o.textXP),
      imgXP(o.imgXP),
      imgStar(o.imgStar),
      GoldImag(o.GoldImag),
      lightImag(o.lightImag),
      bottomImag(o.bottomImag),
      canvasGroup(o.canvasGroup),
      btnAnimation(o.btnAnimation) {}

// The total the counter has counted up to, kept under "OldGold" apart from the profile's own gold.
// OnUpdateGold starts from it and writes each step back, so a count that was cut short goes on
// from where it stopped.
int64_t UIHall::GoldValue() const { return ReadStored(goldValue_, prefs_, "OldGold").Value(); }
void UIHall::GoldValue(int64_t value) { ReadStored(goldValue_, prefs_, "OldGold").Value(value); }

// These three events are heard while the hall is enabled. UpdateGold is handled apart: Start
// registers it and StopGoldListener ends it.
void UIHall::OnEnable() {
  EventDispatch::RegisterReceiver(EventConst::UnLockNewMap, this, &UIHall::OnUnLockNewMap);
  EventDispatch::RegisterReceiver(EventConst::UnLockNewSkin, this, &UIHall::OnUnLockNewSkin);
  EventDispatch::RegisterReceiver(EventConst::UpdateChangeMap, this, &UIHall::OnUpdateChangeMap);
}

// Has to mirror OnEnable: a receiver added there and not removed here would stay registered on a
// disabled hall.
void UIHall::OnDisable() {
  EventDispatch::UnRegisterReceiver(EventConst::UnLockNewMap, this, &UIHall::OnUnLockNewMap);
  EventDispatch::UnRegisterReceiver(EventConst::UnLockNewSkin, this, &UIHall::OnUnLockNewSkin);
  EventDispatch::UnRegisterReceiver(EventConst::UpdateChangeMap, this, &UIHall::OnUpdateChangeMap);
}

// Fills the widgets from the profile and hooks up the handlers. Without a profile it returns
// before any of that, so the start button gets no handler and the gold event is not registered.
void UIHall::Start() {
  UserConfig* user = User(*this);
  if (user == nullptr) {
    engine::Log::Warning("UIHall: no profile to show");
    return;
  }
  if (engine::InputField* name = uerNameIput.Get()) {
    // The stored name goes in silently and before the listener is added, so showing it does not
    // write it back to the profile.
    name->SetTextWithoutNotify(user->UserName());
    name->onValueChanged().AddListener([self = engine::Ref<UIHall>(this)](const std::string& text) {
      UIHall* hall = self.Get();
      // The profile follows the text at each change, while the leaderboard waits for the end of
      // the edit below.
      if (UserConfig* u = hall != nullptr ? User(*hall) : nullptr) u->UserName(text);
    });
    // The leaderboard hears the name once it is committed (focus lost or Enter), not per key.
    name->onEndEdit().AddListener([self = engine::Ref<UIHall>(this)](const std::string& text) {
      UIHall* hall = self.Get();
      GameMain* main = hall != nullptr ? ScreenGame(*hall) : nullptr;
      if (main != nullptr && main->RankBoard()) main->RankBoard()->CommitNickName(text);
    });
  }
  for (const auto& ref : uIPropertyBtnBases)
    if (UIPropertyBtnBase* b = ref.Get()) b->Init();
  // The counter shows the full total at once; changes that arrive through the event registered
  // next are counted up.
  if (texGold) texGold->text(std::to_string(user->Gold()));
  EventDispatch::RegisterReceiver(EventConst::UpdateGold, this, &UIHall::OnUpdateGold);
  // Notes that the registration took place, so StopGoldListener can be called more than once, or
  // without Start having come this far.
  goldListening_ = true;
  if (texLevel) texLevel->text(std::to_string(user->EXLevel()));
  ShowBestRecord();
  // This writes the numbers alone. The bar keeps its fill until SetEX or PlayEXAnimation sets it.
  ShowXP();
  if (UIPressBtnAnimation* start = btnAnimation.Get()) {
    engine::Ref<UIHall> self = this;
    start->OnPointUp = [self] {
      if (UIHall* hall = self.Get()) hall->OnStart();
    };
  }
  Tint();
  ShowAudioToggles();
  // The designers' panel button only where this build has the panel (the browser build has not).
  if (engine::SceneObject* panel = ButtonNamed("WG")) {
    GameMain* main = ScreenGame(*this);
    panel->SetActive(main != nullptr && main->Assets() != nullptr && main->Assets()->Has("Game/UI/UIWG"));
  }

  engine::SceneObject* skin = SkinButton();
  engine::SceneObject* map = MapButton();
  // Both buttons are hidden first and then brought back by level: at level 0 neither shows, at
  // level 1 the map button does, and from level 2 on both do.
  if (skin != nullptr) skin->SetActive(false);
  if (map != nullptr) map->SetActive(false);
  if (user->EXLevel() >= 1) RevealButton(map);
  if (user->EXLevel() >= 2) RevealButton(skin);
}

// Shows a button by fading its image in over one second. The badge's breathing is started as well,
// even if the badge is hidden at the time, so it is already moving when an unlock event shows it.
void UIHall::RevealButton(engine::SceneObject* button) {
  if (button == nullptr) return;
  button->SetActive(true);
  if (auto* image = button->GetComponent<engine::Image>()) {
    // The fade runs from the present alpha, so it is set to 0 first; an opaque image would have
    // nothing to fade.
    image->color(image->color().WithAlpha(0.0f));
    engine::Tween::Fade(image, 1.0f, 1.0f).SetLink(*this);
  }
  if (engine::SceneObject* badge = Badge(button))
    TweenManager::PlayBreatheAnim(&badge->transform(), 1.5f, 0.5f, 1.0f, 0.5f, true).SetLink(*this);
}

void UIHall::OnStart() {
  // One start per hall: a second press during the fade would switch again.
  if (canvasGroup && !canvasGroup->interactable()) return;
  // Turning interactable off also serves as the mark that the start was taken, which the test
  // above reads.
  if (canvasGroup) canvasGroup->interactable(false);
  // The status changes at the beginning of the fade, so the guide's stage starts while the hall is
  // still fading; the hall closes half a second later. Without a group there is no fade and it
  // closes at once.
  if (GameMain* main = ScreenGame(*this)) main->SwitchToGameStatus(SBGameStatus::GameStatus::Guid);
  if (!canvasGroup) {
    Close();
    return;
  }
  engine::Ref<UIHall> self = this;
  engine::Tween::Fade(canvasGroup.Get(), 0.0f, 0.5f).SetLink(*this).OnComplete([self] {
    if (UIHall* hall = self.Get()) hall->Close();
  });
}

// Takes the colours from the player's ship, not from the profile, so after a colour change it has
// to run once the ship has been recoloured. With no ship the widgets keep the colours they have.
void UIHall::Tint() {
  GameMain* main = ScreenGame(*this);
  ::GameLogic* logic = main != nullptr ? main->GameLogic() : nullptr;
  const SkyhullPlayer* player = logic != nullptr ? logic->Player.Get() : nullptr;
  if (player == nullptr) return;
  if (lightImag) lightImag->color(player->uIColor.LightColor);
  if (bottomImag) bottomImag->color(player->uIColor.BottomColor);
}

// The record belongs to the current map, which is why a map change runs this again.
void UIHall::ShowBestRecord() {
  GameMain* main = ScreenGame(*this);
  if (!bestRecordTex || main == nullptr || main->mapConfig() == nullptr) return;
  bestRecordTex->text("Best record : " + std::to_string(main->mapConfig()->GetCurrentMapStruct().BestRecord()));
}

// Writes for example "30/120xp".
void UIHall::ShowXP() {
  UserConfig* user = User(*this);
  if (user == nullptr) return;
  if (textXP) textXP->text(std::to_string(user->EX()) + "/" + std::to_string(user->GetNextLevelEX()) + "xp");
}

// Sets the bar in one step, without the slide that PlayEXAnimation gives it.
void UIHall::SetEX() {
  if (UserConfig* user = User(*this); user != nullptr && imgXP) imgXP->fillAmount(XPFill(*user));
}

// Pays the match's gold and lets the counter follow once the coins have landed. The steps are tied
// together: input off, coins started, totals held back, gold paid, and after kGoldDelay the held
// total shown and input given back.
void UIHall::PlayGlodAnimation() {
  UserConfig* user = User(*this);
  if (user == nullptr) return;
  // Keeps presses away while the coins fly; the delayed step below turns it on again.
  if (canvasGroup) canvasGroup->blocksRaycasts(false);
  GameMain* main = ScreenGame(*this);
  engine::Camera* cam = nullptr;
  if (main != nullptr && main->SceneReflection()) cam = main->SceneReflection()->Get<engine::Camera>("UICam");
  const engine::Vector2 start = ScreenOf(cam, uerNameIput.Get());
  const engine::Vector2 end = ScreenOf(cam, GoldImag.Get());
  // The third argument falls as the rank index rises: index 0 gives 15 and index 4 gives 11.
  FlyGold::Play(start, end, 15 - user->CurrentRankIndex(), FlyGold::ItemType::jin_gold, true);
  // The gold is stored now, so that nothing between here and the landing (a quit, a crash)
  // can lose it; only the counter waits for the coins.
  coinsFlying_ = true;
  // -1 means that no total is waiting. Zero is a real total, hence the test for >= 0 later. This
  // and the flag are set before PayGold, so that a gold event raised by the payment is held back,
  // not counted at once.
  landingGold_ = -1;
  MatchSettle::PayGold(*user);
  engine::Ref<UIHall> self = this;
  MonoBehavierEx::Wait(*this, kGoldDelay, [self] {
    UIHall* hall = self.Get();
    if (hall == nullptr) return;
    // Cleared before OnUpdateGold is called, which would otherwise put the total back on hold. If
    // 150 arrived during the flight and the counter stands at 120, the count from 120 to 150
    // starts here.
    hall->coinsFlying_ = false;
    if (hall->landingGold_ >= 0) hall->OnUpdateGold(hall->landingGold_);
    hall->landingGold_ = -1;
    if (hall->canvasGroup) hall->canvasGroup->blocksRaycasts(true);
  });
}

// Slides the bar from the fill before the payment to the fill after it, and celebrates a new
// level.
void UIHall::PlayEXAnimation() {
  UserConfig* user = User(*this);
  if (user == nullptr) return;
  // Has to come before PayEX: it puts the bar at the old fill, from which the tween starts.
  if (imgXP) imgXP->fillAmount(XPFill(*user));
  GameMain* main = ScreenGame(*this);
  const bool levelUp = MatchSettle::PayEX(*user, main != nullptr ? main->StatisticsManager() : nullptr);
  if (engine::Image* bar = imgXP.Get()) {
    engine::Ref<engine::Image> target = bar;
    // XPFill is asked again after the payment, so the end is measured against the requirement that
    // now holds. If that fill is lower than the old one, the bar runs backwards.
    engine::Tween::To<float>([target] { return target ? target->fillAmount() : 0.0f; },
                             [target](float v) {
                               if (target) target->fillAmount(v);
                             },
                             XPFill(*user), 0.3f)
        .SetEase(engine::Ease::Linear)
        .SetLink(*bar);
  }
  if (levelUp) {
    PlayCue(AudioCues::Cue::LevelUp);
    if (imgStar) {
      // The star grows to 1.5 in half a second, holds until the delayed tween begins at 1.0 s, and
      // is back to its size at 1.2 s.
      engine::Transform* star = &imgStar->transform();
      engine::Tween::Scale(star, 1.5f, 0.5f).SetLink(*imgStar);
      engine::Tween::Scale(star, 1.0f, 0.2f).SetDelay(1.0f).SetLink(*imgStar);
    }
    if (texLevel) texLevel->text(std::to_string(user->EXLevel()));
  }
  // The numbers change at once while the bar is still sliding.
  ShowXP();
}

// Receives the new total, not the amount added. While coins fly it just notes the total; otherwise
// it counts the text up from GoldValue() over kCountUpSeconds.
void UIHall::OnUpdateGold(int64_t gold) {
  if (coinsFlying_) {
    // Later totals replace earlier ones, and nothing is lost by that: after 130 and then 150, 150
    // already includes both.
    landingGold_ = gold;
    return;
  }
  if (gold == GoldValue()) return;
  // Two counts would write the same text in turn, so the running one is stopped first. Stopped at
  // 130 on its way to 150, with a new total of 200, the counter goes on from 130 to 200.
  if (engine::Tweens* tweens = engine::Tweens::Current()) tweens->Kill(CountUpId(*this));
  engine::Ref<UIHall> self = this;
  // Start value of the count; a hall that is gone yields 0, and the setter below then does
  // nothing.
  engine::Tween::To<int64_t>([self] { return self ? self->GoldValue() : int64_t{0}; },
                             [self](int64_t v) {
                               UIHall* hall = self.Get();
                               if (hall == nullptr) return;
                               hall->GoldValue(v);
                               if (hall->texGold) hall->texGold->text(std::to_string(v));
                             },
                             gold, kCountUpSeconds)
      .SetEase(engine::Ease::Linear)
      .SetId(CountUpId(*this))
      .SetLink(*this);
}

// Keeps the index of the skin unlocked last and shows the badge, which stays until the button is
// pressed.
void UIHall::OnUnLockNewSkin(int32_t index) {
  UnlockSkinIndex = index;
  if (engine::SceneObject* badge = Badge(SkinButton())) badge->SetActive(true);
}

// The same for maps, with an index of its own so that a skin unlocked in between does not
// overwrite it.
void UIHall::OnUnLockNewMap(int32_t index) {
  UnlockMapIndex = index;
  if (engine::SceneObject* badge = Badge(MapButton())) badge->SetActive(true);
}

// The index is not needed, because ShowBestRecord asks the table for the current map itself.
void UIHall::OnUpdateChangeMap(int32_t) { ShowBestRecord(); }

// Chooses the action by the button's object name, so the names given in BuildUIHall must match
// these strings; a name without a branch does nothing.
void UIHall::OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) {
  GameMain* main = ScreenGame(*this);
  if (main == nullptr) return;
  StatisticsManager* stats = main->StatisticsManager();
  // Opening a picker counts as having seen what is new, so the pressed button's badge goes out. It
  // is used for the two side buttons, whose first child is the badge.
  auto hideBadge = [button] {
    if (button == nullptr) return;
    if (engine::SceneObject* badge = Badge(&button->gameObject()); badge != nullptr && badge->activeSelf())
      badge->SetActive(false);
  };
  if (buttonName == "BtnSkin") {
    if (stats != nullptr) stats->OnStatisEvent_Click_Plane();
    main->CreateUIByPath("Game/UI/UISkin");
    hideBadge();
  } else if (buttonName == "BtnMap") {
    if (stats != nullptr) stats->OnStatisEvent_Click_Map();
    main->CreateUIByPath("Game/UI/UIMap");
    hideBadge();
  } else if (buttonName == "WG") {
    main->CreateUIByPath("Game/UI/UIWG");
  } else if (buttonName == "BtnRank") {
    main->CreateUIByPath("Game/UI/UIRank");
  } else if (buttonName == "LeftSkin" || buttonName == "RightSkin") {
    UserConfig* user = User(*this);
    if (user == nullptr) return;
    // The setter wraps 0 - 1 to 9 and 9 + 1 to 0; the ship recolours itself on the event.
    user->UserColorIndex(user->UserColorIndex() + (buttonName == "LeftSkin" ? -1 : 1));
    // Comes after the setter, so that Tint reads the ship's new colours.
    Tint();
  } else if (buttonName == "BtnMusic" || buttonName == "BtnSound") {
    ::AudioCues* cues = main->AudioCues();
    if (cues == nullptr) return;
    if (buttonName == "BtnMusic") {
      cues->MusicOn(!cues->MusicOn());
    } else {
      cues->EffectsOn(!cues->EffectsOn());
    }
    // The captions are read back from the audio settings rather than flipped, so they show the
    // state that was really taken on.
    ShowAudioToggles();
  }
}

// Without audio cues both captions read "ON", the same as in the template.
void UIHall::ShowAudioToggles() {
  GameMain* main = ScreenGame(*this);
  const ::AudioCues* cues = main != nullptr ? main->AudioCues() : nullptr;
  const struct {
    const char* button;
    const char* label;
    bool on;
  } toggles[] = {{"BtnMusic", "MUSIC", cues == nullptr || cues->MusicOn()},
                 {"BtnSound", "SOUND", cues == nullptr || cues->EffectsOn()}};
  for (const auto& t : toggles) {
    engine::SceneObject* object = ButtonNamed(t.button);
    engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    if (engine::Text* label = ScreenStyle::ButtonLabel(button))
      label->text(std::string(t.label) + (t.on ? " ON" : " OFF"));
  }
}

// Called from both OnClose and OnDestroy; the flag makes the second call do nothing.
void UIHall::StopGoldListener() {
  if (!goldListening_) return;
  goldListening_ = false;
  EventDispatch::UnRegisterReceiver(EventConst::UpdateGold, this, &UIHall::OnUpdateGold);
}

// The start handler is dropped first, so that a release arriving after the close cannot start a
// match.
void UIHall::OnClose() {
  if (UIPressBtnAnimation* start = btnAnimation.Get()) start->OnPointUp = nullptr;
  AirUIBase::OnClose();
  StopGoldListener();
}

// Ends the gold registration for a hall that is destroyed without having been closed.
void UIHall::OnDestroy() { StopGoldListener(); }

// Searches M_Buttons alone, so a button missing from that list is not found even if it is on the
// screen. "StartBtn" is such a one.
engine::SceneObject* UIHall::ButtonNamed(const std::string& name) const {
  for (const auto& ref : M_Buttons)
    if (engine::Button* b = ref.Get(); b != nullptr && b->gameObject().name() == name) return &b->gameObject();
  return nullptr;
}

engine::SceneObject* UIHall::SkinButton() const { return ButtonNamed("BtnSkin"); }
engine::SceneObject* UIHall::MapButton() const { return ButtonNamed("BtnMap"); }

// Returns the first child without checking what it is, and so relies on the order MakeSideButton
// sets up. On another button it could return the caption.
engine::SceneObject* UIHall::Badge(engine::SceneObject* button) {
  return button != nullptr && button->childCount() > 0 ? button->child(0) : nullptr;
}

// --- Template -----------------------------------------------------------------------------

namespace {

engine::Button* MakeSideButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                               const std::string& label, engine::Vector2 anchor, engine::Vector2 pos) {
  engine::Button* b = ScreenStyle::MakeButton(scene, parent, name, label, ScreenStyle::kButtonOther);
  ScreenStyle::Place(&b->gameObject(), anchor, pos, {200.0f, 170.0f});
  if (engine::Text* t = ScreenStyle::ButtonLabel(b)) t->fontSize(ScreenStyle::kFontBody);
  // The "new" badge is the button's first child, up in its corner.
  engine::Image* badge =
      ScreenStyle::MakeImage(scene, &b->transform(), "Badge", ScreenStyle::kCircle, ScreenStyle::kBad);
  ScreenStyle::Place(&badge->gameObject(), {1.0f, 1.0f}, {-14.0f, -14.0f}, {56.0f, 56.0f});
  ScreenStyle::MakeText(scene, &badge->transform(), "Text", "!", ScreenStyle::kFontSmall);
  // The button may already have children from MakeButton, and Badge() takes child 0. Without this
  // move the caption could be taken for the badge and be hidden on a press.
  badge->transform().SetSiblingIndex(0);
  // Starts hidden; OnUnLockNewSkin and OnUnLockNewMap turn it on.
  badge->gameObject().SetActive(false);
  return b;
}

}  // namespace

// Builds the widgets and wires them to the hall's fields. Object names matter as much as the
// references, because the click handler and ButtonNamed go by them.
engine::SceneObject* BuildUIHall(engine::Scene& scene, engine::Transform* parent) {
  using ScreenStyle::Place;
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UIHall");
  ScreenStyle::Stretch(root);
  auto* group = root->AddComponent<engine::CanvasGroup>();
  auto* hall = root->AddComponent<UIHall>();
  hall->canvasGroup = group;
  engine::Transform* rt = &root->transform();

  // Gold, top left.
  engine::Image* goldBack = ScreenStyle::MakePanel(scene, rt, "GoldPanel", ScreenStyle::kPanel);
  Place(&goldBack->gameObject(), {0.0f, 1.0f}, {250.0f, -90.0f}, {420.0f, 110.0f});
  engine::Image* coin = ScreenStyle::MakeImage(scene, &goldBack->transform(), "GoldImag", ScreenStyle::kCoin);
  Place(&coin->gameObject(), {0.0f, 0.5f}, {55.0f, 0.0f}, {90.0f, 90.0f});
  hall->GoldImag = coin;
  engine::Text* gold = ScreenStyle::MakeText(scene, &goldBack->transform(), "texGold", "0", ScreenStyle::kFontLarge,
                                             ScreenStyle::kGold, engine::TextAnchor::MiddleLeft);
  // Leaves room for the coin: centred at 55 and 90 wide it ends at 100, and the text begins at
  // 120.
  static_cast<engine::RectTransform*>(&gold->transform())->offsetMin({120.0f, 0.0f});
  hall->texGold = gold;

  // Experience level on a star, top right, with the bar and its numbers under the top row.
  engine::Image* star = ScreenStyle::MakeImage(scene, rt, "imgStar", ScreenStyle::kStar, ScreenStyle::kGold);
  Place(&star->gameObject(), {1.0f, 1.0f}, {-110.0f, -95.0f}, {150.0f, 150.0f});
  hall->imgStar = star;
  hall->texLevel =
      ScreenStyle::MakeText(scene, &star->transform(), "texLevel", "0", ScreenStyle::kFontBody, ScreenStyle::kTextDark);
  engine::Image* barBack = ScreenStyle::MakePanel(scene, rt, "XPBar", ScreenStyle::kPanelLight);
  Place(&barBack->gameObject(), {0.5f, 1.0f}, {0.0f, -215.0f}, {720.0f, 40.0f});
  engine::Image* bar =
      ScreenStyle::MakeImage(scene, &barBack->transform(), "imgXP", ScreenStyle::kWhite, ScreenStyle::kGood);
  ScreenStyle::Stretch(&bar->gameObject(), 6.0f);
  // The fill amount that SetEX and PlayEXAnimation drive takes effect on an image of the Filled
  // type.
  bar->type(engine::Image::Type::Filled);
  bar->fillMethod(engine::Image::FillMethod::Horizontal);
  bar->fillAmount(0.0f);
  hall->imgXP = bar;
  // The numbers and the record sit over the hall's ground: each on a dark plate.
  engine::Image* xp = ScreenStyle::MakePanel(scene, rt, "textXP", ScreenStyle::kPanel);
  Place(&xp->gameObject(), {0.5f, 1.0f}, {0.0f, -160.0f}, {340.0f, 56.0f});
  hall->textXP = ScreenStyle::MakeText(scene, &xp->transform(), "Text", "", ScreenStyle::kFontSmall, ScreenStyle::kText);
  engine::Image* best = ScreenStyle::MakePanel(scene, rt, "bestRecordTex", ScreenStyle::kPanel);
  Place(&best->gameObject(), {0.5f, 1.0f}, {0.0f, -290.0f}, {560.0f, 76.0f});
  hall->bestRecordTex = ScreenStyle::MakeText(scene, &best->transform(), "Text", "", ScreenStyle::kFontBody);

  engine::Button* wg = ScreenStyle::MakeButton(scene, rt, "WG", "WG", ScreenStyle::kButtonQuiet);
  Place(&wg->gameObject(), {0.0f, 1.0f}, {100.0f, -215.0f}, {150.0f, 80.0f});
  if (engine::Text* t = ScreenStyle::ButtonLabel(wg)) t->fontSize(ScreenStyle::kFontSmall);

  // The player's name on a plate in their colours, the colour arrows either side; the ship
  // itself shows in the scene behind the hall.
  engine::Image* plate = ScreenStyle::MakePanel(scene, rt, "bottomImag", ScreenStyle::kPanelLight, true);
  Place(&plate->gameObject(), {0.5f, 0.42f}, {0.0f, 0.0f}, {620.0f, 120.0f});
  hall->bottomImag = plate;
  engine::Image* stripe = ScreenStyle::MakeImage(scene, &plate->transform(), "lightImag", ScreenStyle::kRound);
  auto* stripeRt = static_cast<engine::RectTransform*>(&stripe->transform());
  // The anchors span the plate's width, so the width in sizeDelta is a difference: 620 - 40 makes
  // the stripe 580 wide. It is 14 high and sits 10 above the lower edge.
  stripeRt->anchorMin({0.0f, 0.0f});
  stripeRt->anchorMax({1.0f, 0.0f});
  stripeRt->pivot({0.5f, 0.0f});
  stripeRt->sizeDelta({-40.0f, 14.0f});
  stripeRt->anchoredPosition({0.0f, 10.0f});
  hall->lightImag = stripe;
  // The field sits on the plate itself, so the whole plate belongs to the name entry and not just
  // the text.
  auto* input = plate->gameObject().AddComponent<engine::InputField>();
  engine::Text* nameText = ScreenStyle::MakeText(scene, &plate->transform(), "Text", "", ScreenStyle::kFontLarge);
  input->textComponent(nameText);
  input->characterLimit(16);
  hall->uerNameIput = input;

  engine::Button* left = ScreenStyle::MakeButton(scene, rt, "LeftSkin", "<", ScreenStyle::kButtonQuiet);
  Place(&left->gameObject(), {0.5f, 0.42f}, {-400.0f, 0.0f}, {130.0f, 120.0f});
  engine::Button* right = ScreenStyle::MakeButton(scene, rt, "RightSkin", ">", ScreenStyle::kButtonQuiet);
  Place(&right->gameObject(), {0.5f, 0.42f}, {400.0f, 0.0f}, {130.0f, 120.0f});

  engine::Button* skin = MakeSideButton(scene, rt, "BtnSkin", "PLANES", {0.0f, 0.62f}, {125.0f, 0.0f});
  engine::Button* map = MakeSideButton(scene, rt, "BtnMap", "MAPS", {1.0f, 0.62f}, {-125.0f, 0.0f});
  // Music and sound on or off, in the top row between the gold and the level.
  engine::Button* music = ScreenStyle::MakeButton(scene, rt, "BtnMusic", "MUSIC ON", ScreenStyle::kButtonQuiet);
  Place(&music->gameObject(), {0.0f, 1.0f}, {570.0f, -90.0f}, {200.0f, 90.0f});
  engine::Button* sound = ScreenStyle::MakeButton(scene, rt, "BtnSound", "SOUND ON", ScreenStyle::kButtonQuiet);
  Place(&sound->gameObject(), {0.0f, 1.0f}, {780.0f, -90.0f}, {200.0f, 90.0f});
  // A little under the small size, so "SOUND OFF" stays inside its button.
  for (engine::Button* b : {music, sound})
    if (engine::Text* t = ScreenStyle::ButtonLabel(b)) t->fontSize(ScreenStyle::kFontSmall - 4);

  // Skin first and map fourth, as the pickers and the flow index them.
  engine::Button* rank = ScreenStyle::MakeButton(scene, rt, "BtnRank", "RANKS", ScreenStyle::kButtonQuiet);
  // Beside the best record, clear of the experience bar above it.
  Place(&rank->gameObject(), {1.0f, 1.0f}, {-130.0f, -290.0f}, {210.0f, 80.0f});
  if (engine::Text* t = ScreenStyle::ButtonLabel(rank)) t->fontSize(ScreenStyle::kFontSmall);
  // The start button is left out on purpose of this list: its action comes through the press
  // animation's OnPointUp, set in Start.
  hall->M_Buttons = {skin, wg, left, map, right, music, sound, rank};

  // The shop row above the start button.
  const struct {
    const char* name;
    ShopSkillType type;
    const char* title;
    float x;
  } shop[] = {{"SkillRange", ShopSkillType::SkillAttackRange, "RANGE", -340.0f},
              {"SkillRate", ShopSkillType::SkillAttackRate, "FIRE", 0.0f},
              {"SkillOffline", ShopSkillType::SkillOfflineReward, "OFFLINE", 340.0f}};
  for (const auto& s : shop) {
    UIPropertyBtnBase* b = BuildPropertyBtn(rt, s.name, s.type, s.title);
    // A shop button that could not be built is left out, and the others keep their places, since x
    // comes from the table.
    if (b == nullptr) continue;
    // Steps of 340 with buttons 300 wide leave gaps of 40.
    Place(&b->gameObject(), {0.5f, 0.0f}, {s.x, 640.0f}, {300.0f, 380.0f});
    hall->uIPropertyBtnBases.push_back(b);
  }

  engine::Button* startBtn = ScreenStyle::MakeButton(scene, rt, "StartBtn", "START", ScreenStyle::kButtonMain);
  Place(&startBtn->gameObject(), {0.5f, 0.0f}, {0.0f, 250.0f}, {660.0f, 200.0f});
  if (engine::Text* t = ScreenStyle::ButtonLabel(startBtn)) t->fontSize(ScreenStyle::kFontTitle);
  auto* press = startBtn->gameObject().AddComponent<UIPressBtnAnimation>();
  if (engine::Text* t = ScreenStyle::ButtonLabel(startBtn))
    press->rectTransforms.push_back(static_cast<engine::RectTransform*>(&t->transform()));
  // Start puts its handler on this component; without it the button would be drawn but OnStart
  // would not run.
  hall->btnAnimation = press;

  // The coins fly over everything else.
  BuildFlyGold(scene, rt);
  return root;
}

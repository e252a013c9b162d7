// The settle screen: ranking, result panels, difficulty move, statistics and the way back.
#include "ui/screens/ui_settle.h"

#include <algorithm>
#include <vector>

#include "analytics/statistics_manager.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_root.h"
#include "game/flow/audio_cues.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/flow/match_settle.h"
#include "game/data/map_config.h"
#include "game/ships/skyhull_base.h"
#include "game/data/skyhull_config.h"
#include "game/ships/skyhull_player.h"
#include "progression/user_config.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/screen_game.h"

// Settles a finished match once, in Start, and turns the result into what the player sees.
// MatchSettle::Settle does the reckoning; its zero-based place then picks the victory or the
// defeat panel, and Play pops that panel in. A defeat also gets a grey copy of the player's ship
// and either a place text, worded by Ordinal, or a cross. The continue button moves the game to
// the Over status and closes the screen. BuildUISettle makes the objects and fills the references
// that Start relies on, with the result texts left empty.
std::string UISettle::Ordinal(int32_t placeIndex) {
  if (placeIndex < 0 || placeIndex >= static_cast<int32_t>(thStrs.size())) return {};
  return thStrs[static_cast<size_t>(placeIndex)];
}

void UISettle::OnButtonClickCallBack(const std::string& buttonName, engine::Button*) {
  if (buttonName != "ResetBtn") return;
  // The status is switched before Close, while the screen can still be used to find its game.
  // Without a game the screen just closes.
  if (GameMain* main = ScreenGame(*this)) main->SwitchToGameStatus(SBGameStatus::GameStatus::Over);
  Close();
}

// Here rank counts from 1, while the place used in Start and by Ordinal counts from 0: a winner is
// rank 1 but place 0.
void UISettle::OnStatisticsSettle(int32_t rank, SkyhullBase* player) {
  GameMain* main = ScreenGame(*this);
  if (main == nullptr || main->UserCfg() == nullptr || player == nullptr) return;
  MatchSettle::SendStatistics(*main, *main->UserCfg(), rank, *player);
}

void UISettle::Start() {
  // Both panels are hidden before the checks below, so a return with no match to settle leaves
  // neither result on screen.
  if (vicPanel) vicPanel->SetActive(false);
  if (failPanel) failPanel->SetActive(false);

  GameMain* main = ScreenGame(*this);
  ::GameLogic* logic = main != nullptr ? main->GameLogic() : nullptr;
  SkyhullPlayer* player = logic != nullptr ? logic->Player.Get() : nullptr;
  // Settle takes references to all of these, so each pointer has to be checked before it is
  // dereferenced. FactoryMgr is included because its ship pool list is passed on.
  if (main == nullptr || main->UserCfg() == nullptr || logic == nullptr || !logic->FactoryMgr || player == nullptr) {
    engine::Log::Warning("UISettle: no match to settle");
    return;
  }
  // The rules (place, statistics, difficulty move, what the hall pays) are the flow's; the
  // screen shows their result.
  const MatchSettle::Result result =
      MatchSettle::Settle(*main, *main->UserCfg(), logic->FactoryMgr->skyhullPoolList, *player);
  // Place 0 is the win and any other value a defeat. Place 1, for example, opens the defeat panel
  // and reads "You Place 2nd" if the player survived.
  const int32_t place = result.place;
  if (killTex) killTex->text("Kill " + std::to_string(result.kills));
  if (rankTex) rankTex->text("Planes " + std::to_string(result.planes));

  if (place != 0) {
    if (failPanel) failPanel->SetActive(true);
    // A surviving player sees the place text without the ring or the cross. A destroyed one sees
    // the cross and keeps the ring as the template left it. The grey ship is built in both cases.
    if (result.survived) {
      if (soulPar) soulPar->SetActive(false);
      BuildGrayModel();
      if (FailText) {
        FailText->gameObject().SetActive(true);
        FailText->text("You Place " + Ordinal(place));
      }
      if (FailImage) FailImage->gameObject().SetActive(false);
    } else {
      BuildGrayModel();
      if (FailText) FailText->gameObject().SetActive(false);
      if (FailImage) FailImage->gameObject().SetActive(true);
    }
    SetContinueSprites(failSprite, failPSprite);
    if (continueBtnImg) {
      // Light text on the darker defeat face.
      continueBtnImg->color(ScreenStyle::kButtonOther);
      // The label belongs to the button, so it is reached through the Button component on the
      // image's own object. It was built for the kButtonMain face, which the line above has just
      // replaced.
      if (engine::Text* label = ScreenStyle::ButtonLabel(continueBtnImg->gameObject().GetComponent<engine::Button>()))
        label->color(ScreenStyle::kText);
    }
    // The panel is made active above before its animation starts.
    Play("Fail", failPanel.Get());
    PlayCue(AudioCues::Cue::Defeat);
  } else {
    if (vicPanel) vicPanel->SetActive(true);
    SetContinueSprites(vicSprite, vicPSprite);
    if (continueBtnImg) continueBtnImg->color(ScreenStyle::kButtonMain);
    Play("Vic", vicPanel.Get());
    PlayCue(AudioCues::Cue::Victory);
  }
  // The icon name 0 in this string must match the key given to SetIcon in BuildUISettle. With 25
  // gold the line shows the coin followed by +25.
  if (coinTex) coinTex->text("<icon name=0 </>+" + std::to_string(result.gold));
}

// The normal face goes on the image and the pressed face on the Button of the same object. The
// whole SpriteState is replaced, so its other sprites return to their defaults.
void UISettle::SetContinueSprites(const engine::SpritePtr& normal, const engine::SpritePtr& pressed) {
  if (!continueBtnImg) return;
  continueBtnImg->sprite(normal);
  if (auto* button = continueBtnImg->gameObject().GetComponent<engine::Button>()) {
    engine::Selectable::SpriteState states;
    states.pressedSprite = pressed;
    button->spriteState(states);
  }
}

// The state name is recorded even when the panel is missing. The panel jumps to 0.6 of its size
// and grows to 1.0 in 0.35 seconds; OutBack carries it slightly past full size before it settles,
// which gives the pop.
void UISettle::Play(const std::string& state, engine::SceneObject* panel) {
  animatorState = state;
  if (panel == nullptr) return;
  engine::Transform* t = &panel->transform();
  t->localScale({0.6f, 0.6f, 0.6f});
  engine::Tween::Scale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutBack).SetLink(*this);
}

// Any missing piece (game, ship config, holder, skin path or created model) ends this early, and
// the defeat panel then appears without a ship.
void UISettle::BuildGrayModel() {
  GameMain* main = ScreenGame(*this);
  if (main == nullptr || main->SkyhullCfg() == nullptr || !failModelParent) return;
  const std::string& path = main->SkyhullCfg()->GetSkinPath();
  if (path.empty()) return;
  engine::SceneObject* model = main->CreateObjectPath(path, failModelParent.Get());
  if (model == nullptr) return;
  // Position and rotation are cleared because the holder already carries the placing, the tilt and
  // a scale of 230. With 0.9 here, one model unit becomes 0.9 x 230 = 207 units in the panel.
  model->transform().localScale({0.9f, 0.9f, 0.9f});
  model->transform().localPosition({0.0f, 0.0f, 0.0f});
  model->transform().localRotation(engine::Quaternion::identity());
  for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true)) r->material(modelGray);
  // The layer is set object by object, so the model's whole tree is walked with an explicit stack.
  // Setting the root alone would leave its children on their old layer.
  std::vector<engine::SceneObject*> walk{model};
  while (!walk.empty()) {
    engine::SceneObject* o = walk.back();
    walk.pop_back();
    o->layer(engine::kUILayer);
    for (size_t i = 0; i < o->childCount(); ++i) walk.push_back(o->child(i));
  }
}

// --- Template -----------------------------------------------------------------------------

namespace {

// Builds the frame that victory and defeat share, with the title hung from the top edge. The
// caller adds its own contents to the returned object.
engine::SceneObject* MakeResultPanel(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                     const std::string& title, engine::Color titleColor) {
  engine::Image* panel = ScreenStyle::MakePanel(scene, parent, name, ScreenStyle::kPanel);
  ScreenStyle::Place(&panel->gameObject(), {0.5f, 0.5f}, {0.0f, 260.0f}, {900.0f, 760.0f});
  engine::SceneObject* head = ScreenStyle::MakeObject(scene, &panel->transform(), "Title");
  ScreenStyle::Place(head, {0.5f, 1.0f}, {0.0f, -90.0f}, {860.0f, 140.0f});
  ScreenStyle::MakeText(scene, &head->transform(), "Text", title, ScreenStyle::kFontTitle + 30, titleColor);
  return &panel->gameObject();
}

}  // namespace

// Object names matter where code compares them: "ResetBtn" is the string OnButtonClickCallBack
// tests. The panels are left active here, and Start hides them.
engine::SceneObject* BuildUISettle(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "UISettle");
  ScreenStyle::Stretch(root);
  auto* settle = root->AddComponent<UISettle>();
  engine::Transform* rt = &root->transform();

  // The backdrop catches touches so nothing of the match underneath reacts.
  engine::Image* dim = ScreenStyle::MakeImage(scene, rt, "Backdrop", ScreenStyle::kWhite, ScreenStyle::kBackdrop);
  dim->raycastTarget(true);
  ScreenStyle::Stretch(&dim->gameObject());

  engine::SceneObject* vic = MakeResultPanel(scene, rt, "vicPanel", "VICTORY", ScreenStyle::kGold);
  engine::Image* crown =
      ScreenStyle::MakeImage(scene, &vic->transform(), "Crown", ScreenStyle::kCrown, ScreenStyle::kGold);
  ScreenStyle::Place(&crown->gameObject(), {0.5f, 0.5f}, {0.0f, 20.0f}, {300.0f, 300.0f});
  settle->vicPanel = vic;

  engine::SceneObject* fail = MakeResultPanel(scene, rt, "failPanel", "DEFEAT", ScreenStyle::kBad);
  settle->failPanel = fail;
  engine::SceneObject* model = ScreenStyle::MakeObject(scene, &fail->transform(), "failModelParent");
  ScreenStyle::Place(model, {0.5f, 0.5f}, {0.0f, 20.0f}, {300.0f, 300.0f});
  // The ship model is about one unit long: this holder sizes it to the panel and tips it
  // towards the viewer, so it is seen from above and behind as in the match.
  model->transform().localScale({230.0f, 230.0f, 230.0f});
  model->transform().localEulerAngles({-62.0f, 0.0f, 0.0f});
  settle->failModelParent = &model->transform();
  engine::SceneObject* failTextObj = ScreenStyle::MakeObject(scene, &fail->transform(), "FailText");
  ScreenStyle::Place(failTextObj, {0.5f, 0.0f}, {0.0f, 110.0f}, {860.0f, 120.0f});
  settle->FailText = ScreenStyle::MakeText(scene, &failTextObj->transform(), "Text", "", ScreenStyle::kFontTitle);
  engine::Image* failImage =
      ScreenStyle::MakeImage(scene, &fail->transform(), "FailImage", ScreenStyle::kCross, ScreenStyle::kBad);
  ScreenStyle::Place(&failImage->gameObject(), {0.5f, 0.5f}, {0.0f, 20.0f}, {260.0f, 260.0f});
  settle->FailImage = failImage;
  // The ring is 380 wide, so it encloses both the 260 cross and the 300 ship holder that share its
  // centre.
  engine::Image* soul = ScreenStyle::MakeImage(scene, &fail->transform(), "soulPar", ScreenStyle::kRing,
                                               ScreenStyle::kTextDim.WithAlpha(0.6f));
  ScreenStyle::Place(&soul->gameObject(), {0.5f, 0.5f}, {0.0f, 20.0f}, {380.0f, 380.0f});
  settle->soulPar = &soul->gameObject();
  // One material serves all the ship's renderers. Copying the screen copies the pointer, so the
  // copies refer to this same material.
  auto gray = std::make_shared<engine::Material>();
  gray->name("modelGray");
  gray->color({0.55f, 0.57f, 0.62f, 1.0f});
  settle->modelGray = gray;

  // The result lines, under the panels.
  auto line = [&](const std::string& name, float y, engine::Color color) {
    engine::SceneObject* o = ScreenStyle::MakeObject(scene, rt, name);
    ScreenStyle::Place(o, {0.5f, 0.5f}, {0.0f, y}, {900.0f, 100.0f});
    return ScreenStyle::MakeText(scene, &o->transform(), "Text", "", ScreenStyle::kFontLarge, color);
  };
  settle->killTex = line("killTex", -230.0f, ScreenStyle::kText);
  settle->rankTex = line("rankTex", -340.0f, ScreenStyle::kText);
  settle->coinTex = line("coinTex", -470.0f, ScreenStyle::kGold);
  settle->coinTex->SetIcon("0", ScreenStyle::Sprite(ScreenStyle::kCoin));

  engine::Button* reset = ScreenStyle::MakeButton(scene, rt, "ResetBtn", "CONTINUE", ScreenStyle::kButtonMain);
  ScreenStyle::Place(&reset->gameObject(), {0.5f, 0.0f}, {0.0f, 330.0f}, {620.0f, 170.0f});
  // This is the button's own image, which lets SetContinueSprites find the Button again from the
  // image's object.
  settle->continueBtnImg = reset->gameObject().GetComponent<engine::Image>();
  // Win and defeat share the rounded face; its colour tells them apart (set at the first frame)
  // and the button's colour tint darkens it while pressed.
  settle->vicSprite = settle->failSprite = ScreenStyle::Sprite(ScreenStyle::kRound);
  settle->vicPSprite = settle->failPSprite = ScreenStyle::Sprite(ScreenStyle::kRound);
  settle->M_Buttons.push_back(reset);
  return root;
}

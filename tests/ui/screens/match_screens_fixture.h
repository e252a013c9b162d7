// A headless game with the real screens: the shipped tables and templates, every screen
// template, and a screen seam that opens and closes screens through the UI manager and
// forwards the hall's and the play screen's operations, as the app's seam does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_pointer.h"
#include "game/flow/factory_mgr.h"
#include "game/flow/game_logic.h"
#include "game/flow/match_fixture.h"
#include "game/flow/scene_reflection.h"
#include "game/ships/skyhull_player.h"
#include "progression/user_config.h"
#include "ui/framework/ui_mgr.h"
#include "ui/screens/match_screen_templates.h"
#include "ui/screens/menu_screen_templates.h"
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_play.h"
#include "ui/screens/ui_simple_msg.h"

namespace skyhull_test {

class UIMgrScreens : public ScreenSeams {
 public:
  static OrvBasic::UI::UIMgr* Mgr() {
    GameMain* main = GameMain::Ins();
    return main != nullptr ? main->UIMgr.get() : nullptr;
  }
  template <class T>
  static T* Find(const std::string& path) {
    OrvBasic::UI::UIMgr* mgr = Mgr();
    return mgr != nullptr ? dynamic_cast<T*>(mgr->GetUIByPath(path)) : nullptr;
  }
  engine::SceneObject* OpenScreen(const std::string& path) override {
    OrvBasic::UI::UIMgr* mgr = Mgr();
    return mgr != nullptr ? mgr->CreateUIByPath(path, true) : nullptr;
  }
  void CloseScreen(const std::string& path) override {
    if (auto* screen = Find<OrvBasic::UI::UIBase>(path)) screen->Close();
  }
  engine::Ref<::UISimpleMsg> OpenSimpleMsg(const std::string& path) override {
    engine::SceneObject* o = OpenScreen(path);
    return o != nullptr ? dynamic_cast<::UISimpleMsg*>(o->GetComponent<OrvBasic::UI::UIBase>()) : nullptr;
  }
  void HallSetEX() override {
    if (auto* hall = Find<UIHall>(UIHall::kPath)) hall->SetEX();
  }
  void HallPlayGlodAnimation() override {
    if (auto* hall = Find<UIHall>(UIHall::kPath)) hall->PlayGlodAnimation();
  }
  void HallPlayEXAnimation() override {
    if (auto* hall = Find<UIHall>(UIHall::kPath)) hall->PlayEXAnimation();
  }
  void PlayPreClose() override {
    if (auto* play = Find<UIPlay>(UIPlay::kPath)) play->PreClose();
  }
};

class MatchScreensTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    RegisterMenuScreenTemplates(engine.assets());
    RegisterMatchScreenTemplates(engine.assets());
  }

  // The game in its first hall, with the real screens.
  GameMain& BuildHall() {
    GameMain& m = Build(std::make_unique<UIMgrScreens>());
    engine.Step();  // the hall's first frame
    return m;
  }

  // Straight into a match whose bots are switched off, so nothing can end it before the clock.
  UIPlay* StartQuietMatch() {
    // Through the guide, which switches to Play itself.
    main->SwitchToGameStatus(SBGameStatus::GameStatus::Guid);
    if (!RunUntil([&] { return main->GameStatus == SBGameStatus::GameStatus::Play; }, 5.0)) return nullptr;
    for (const auto& ref : Factory().skyhullPoolList)
      if (SkyhullBase* ship = ref.Get(); ship != nullptr && ship != Player()) ship->gameObject().SetActive(false);
    engine.Step();
    return UIMgrScreens::Find<UIPlay>(UIPlay::kPath);
  }

  FactoryMgr& Factory() { return *main->GameLogic->FactoryMgr; }
  SkyhullPlayer* Player() { return main->GameLogic->Player.Get(); }
  UserConfig& User() { return *main->UserCfg; }

  // Frames until `done` holds, at most `seconds` of game time; false if it never did.
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int64_t i = 0, n = static_cast<int64_t>(seconds * 60.0) + 1; i < n; ++i) {
      if (done()) return true;
      engine.Step();
    }
    return done();
  }

  // The screen point of a UI object's centre, through the UI camera.
  engine::Vector2 ScreenPointOf(const engine::SceneObject& o) {
    auto* cam = main->SceneReflection->Get<engine::Camera>("UICam");
    auto* rt = dynamic_cast<engine::RectTransform*>(&o.transform());
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const engine::Vector3 s = cam->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    return {s.x, s.y};
  }
  void Click(const std::string& name) {
    engine::SceneObject* o = engine.scene().Find(name);
    ASSERT_NE(o, nullptr) << name;
    pointer.Click(ScreenPointOf(*o));
  }

  engine::ScriptedPointer pointer{engine};
};

}  // namespace skyhull_test

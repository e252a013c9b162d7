// A headless game with the real screens: the shipped tables and templates, every screen
// template, and the app's own seam on the real screens.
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
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_play.h"
#include "ui/screens/ui_screen_seams.h"
#include "ui/screens/ui_simple_msg.h"

namespace skyhull_test {

// The open screen of `path` as a T, through GameMain's UI manager; null when there is none.
template <class T>
T* FindScreen(const std::string& path) {
  GameMain* main = GameMain::Ins();
  OrvBasic::UI::UIMgr* mgr = main != nullptr ? main->UIMgr() : nullptr;
  return mgr != nullptr ? dynamic_cast<T*>(mgr->GetUIByPath(path)) : nullptr;
}

class MatchScreensTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    RegisterScreenTemplates(engine.assets());
  }

  // The game in its first hall, with the real screens.
  GameMain& BuildHall() {
    GameMain& m = Build(std::make_unique<UIScreenSeams>());
    engine.Step();  // the hall's first frame
    return m;
  }

  // Straight into a match whose bots are switched off, so nothing can end it before the clock.
  UIPlay* StartQuietMatch() {
    // Through the guide, which switches to Play itself.
    main->SwitchToGameStatus(SBGameStatus::GameStatus::Guid);
    if (!RunUntil([&] { return main->GameStatus() == SBGameStatus::GameStatus::Play; }, 5.0)) return nullptr;
    for (const auto& ref : Factory().skyhullPoolList)
      if (SkyhullBase* ship = ref.Get(); ship != nullptr && ship != Player()) ship->gameObject().SetActive(false);
    engine.Step();
    return FindScreen<UIPlay>(UIPlay::kPath);
  }

  FactoryMgr& Factory() { return *main->GameLogic()->FactoryMgr; }
  SkyhullPlayer* Player() { return main->GameLogic()->Player.Get(); }
  UserConfig& User() { return *main->UserCfg(); }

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
    auto* cam = main->SceneReflection()->Get<engine::Camera>("UICam");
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

// MatchDriver and the button presses it makes: a stand-in hall whose start button is a real
// Button under the UI root, pressed through the event system at its centre, moves the flow on.
#include "game/flow/match_driver.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_pointer.h"
#include "game/flow/button_press.h"
#include "game/flow/match_fixture.h"
#include "game/flow/ui_mgr_screens.h"
#include "ui/framework/ui_base.h"

namespace {

using Status = SBGameStatus::GameStatus;

// A hall that is nothing but its start button, low on the screen where a thumb rests; a click
// switches to the guide as the real hall's start action does.
engine::SceneObject* BuildStandInHall(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* hall = scene.CreateObject<engine::RectTransform>("UIHall", parent);
  hall->AddComponent<OrvBasic::UI::UIBase>();
  auto& rect = static_cast<engine::RectTransform&>(hall->transform());
  rect.anchorMin({0, 0});
  rect.anchorMax({1, 1});
  rect.sizeDelta({0, 0});
  engine::SceneObject* start = scene.CreateObject<engine::RectTransform>(MatchDriver::kStartButton, &hall->transform());
  auto& button = static_cast<engine::RectTransform&>(start->transform());
  button.anchorMin({0.5f, 0.2f});
  button.anchorMax({0.5f, 0.2f});
  button.sizeDelta({400, 160});
  start->AddComponent<engine::Image>();
  start->AddComponent<engine::Button>()->onClick().AddListener([] {
    if (GameMain* main = GameMain::Ins()) main->SwitchToGameStatus(Status::Guid);
  });
  return hall;
}

class MatchDriverTest : public skyhull_test::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine.assets().Register("Game/UI/UIHall", BuildStandInHall);
  }
};

TEST_F(MatchDriverTest, PressesTheHallsStartButtonWithThePointer) {
  GameMain& gm = Build(std::make_unique<UIMgrScreens>());
  ASSERT_NE(FindButton(engine, MatchDriver::kStartButton), nullptr);
  MatchDriver driver(engine, 1, 7);
  for (int i = 0; i < 120 && gm.GameStatus() == Status::Hall; ++i) {
    engine.Step();
    driver.Tick();
  }
  EXPECT_EQ(gm.GameStatus(), Status::Guid);
  EXPECT_EQ(driver.presses(), 1);
  // Pressed after the look at the hall, not at once.
  EXPECT_GE(engine.clock().time(), MatchDriver::kFirstHallSeconds);
}

TEST_F(MatchDriverTest, AButtonUnderAnotherGraphicIsNotPressed) {
  GameMain& gm = Build(std::make_unique<UIMgrScreens>());
  engine::Button* start = FindButton(engine, MatchDriver::kStartButton);
  ASSERT_NE(start, nullptr);
  engine::ScriptedPointer pointer(engine);
  {
    // A full-screen panel drawn over the hall catches every ray.
    engine::Scene::BuildScope scope(engine.scene());
    engine::SceneObject* cover =
        engine.scene().CreateObject<engine::RectTransform>("Cover", &start->gameObject().parent()->transform());
    auto& rect = static_cast<engine::RectTransform&>(cover->transform());
    rect.anchorMin({0, 0});
    rect.anchorMax({1, 1});
    rect.sizeDelta({0, 0});
    cover->AddComponent<engine::Image>();
  }
  engine.Step();
  EXPECT_FALSE(PressButton(engine, pointer, MatchDriver::kStartButton));
  EXPECT_FALSE(PressButton(engine, pointer, "NoSuchButton"));
  EXPECT_EQ(gm.GameStatus(), Status::Hall);
}

}  // namespace
